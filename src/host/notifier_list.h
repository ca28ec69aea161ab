#pragma once
// Registered notifiers with the indexes handed back to their owners. Firing works on a snapshot
// and skips notifiers removed meanwhile, so callbacks may add or remove notifiers.
#include <functional>
#include <map>
#include <memory>

namespace wf {

template <class T> class TNotifierList {
public:
    int Add(std::shared_ptr<T> notifier) {
        if (!notifier) return -1;
        int index = next_++;
        items_.emplace(index, std::move(notifier));
        return index;
    }
    void Remove(int index) { items_.erase(index); }
    int Count() const { return static_cast<int>(items_.size()); }
    void Fire(const std::function<void(T&)>& call) {
        auto snapshot = items_;
        for (auto& [index, notifier] : snapshot)
            if (items_.count(index)) call(*notifier);
    }

private:
    int next_ = 0;
    std::map<int, std::shared_ptr<T>> items_;
};

} // namespace wf
