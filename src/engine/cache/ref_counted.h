#pragma once
// Objects shared between the main thread and the refresh thread: each carries its own reference
// count and destroys itself when the last owner releases it, so whichever side finishes last
// frees it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

namespace wf {

class TRefCountedObject {
public:
    TRefCountedObject() = default;
    TRefCountedObject(const TRefCountedObject&) = delete;
    TRefCountedObject& operator=(const TRefCountedObject&) = delete;

    void AddRef() { refCount_.fetch_add(1, std::memory_order_relaxed); }
    // Destroys the object when this was the last reference.
    void Release() {
        if (refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    int32_t RefCount() const { return refCount_.load(std::memory_order_relaxed); }

protected:
    virtual ~TRefCountedObject() = default;

private:
    std::atomic<int32_t> refCount_{1}; // the creator holds the first reference
};

// Holds one reference; copying adds one, destruction releases it.
template <class T> class TRefPtr {
public:
    TRefPtr() = default;
    // Takes over a reference the caller already holds (a new object's first one).
    static TRefPtr Adopt(T* object) {
        TRefPtr p;
        p.object_ = object;
        return p;
    }
    // Adds a reference of its own.
    static TRefPtr Share(T* object) {
        if (object) object->AddRef();
        return Adopt(object);
    }
    TRefPtr(const TRefPtr& other) : object_(other.object_) {
        if (object_) object_->AddRef();
    }
    TRefPtr(TRefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    TRefPtr& operator=(TRefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~TRefPtr() {
        if (object_) object_->Release();
    }
    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

// The cache's one critical section; re-entrant, as the cache nests its own entries.
class TRefCntCriticalSection : public TRefCountedObject {
public:
    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

// An auto-reset event, created non-signalled: one waiter wakes per Set.
class TRefCntEvent : public TRefCountedObject {
public:
    void Set();
    // Answers whether the event was signalled (and resets it) before the timeout.
    bool Wait(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable signal_;
    bool signalled_ = false;
};

// Enters a critical section for one scope.
class TCriticalSectionGuard {
public:
    explicit TCriticalSectionGuard(TRefCntCriticalSection& section) : section_(section) {
        section_.Enter();
    }
    ~TCriticalSectionGuard() { section_.Leave(); }
    TCriticalSectionGuard(const TCriticalSectionGuard&) = delete;
    TCriticalSectionGuard& operator=(const TCriticalSectionGuard&) = delete;

private:
    TRefCntCriticalSection& section_;
};

} // namespace wf
