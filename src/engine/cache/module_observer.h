#pragma once
// Hears of the cache's changes on the main thread: the list changed (modules added, moved or
// cleared) and a module changed state or got a new model.
#include <cstdint>
#include <functional>

namespace wf {

class TModuleCache;
class TModuleInfo;

class TModuleObserver {
public:
    // Registers with the cache (once); destroying the observer unregisters it.
    explicit TModuleObserver(TModuleCache& cache);
    virtual ~TModuleObserver();
    TModuleObserver(const TModuleObserver&) = delete;
    TModuleObserver& operator=(const TModuleObserver&) = delete;

    bool Enabled = true;
    // `cleared` is set when the whole list was emptied; `key` names the module concerned (0 for
    // none).
    std::function<void(bool cleared, int32_t key)> OnListChanged;
    std::function<void(TModuleInfo& module)> OnModuleChanged;

private:
    friend class TModuleCache;
    TModuleCache* cache_; // null once the cache dropped its observers
};

} // namespace wf
