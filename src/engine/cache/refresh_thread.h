#pragma once
// The refresh thread: takes queued modules in list order, parses their snapshots outside the
// lock and leaves the results as pending models for the main thread. It never calls the IDE and
// never touches a current model.
//
// Stopping never kills the thread: a parse cut off in the middle could leave the heap broken.
// The thread's cancel test ends a running parse between two top-level steps; a thread that has
// not ended in time is left behind with everything it still uses kept alive by references.
#include "engine/cache/ref_counted.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace wf {

class TModuleCache;
class TCacheMessageWindow;

class TModuleRefreshThread {
public:
    explicit TModuleRefreshThread(TModuleCache& cache);
    ~TModuleRefreshThread();
    TModuleRefreshThread(const TModuleRefreshThread&) = delete;
    TModuleRefreshThread& operator=(const TModuleRefreshThread&) = delete;

    void Start();
    // Sets the terminated flag (under the critical section, so the thread never touches the
    // cache afterwards), wakes the thread and waits up to `wait` for it to end. Answers whether
    // it ended; when it did not, it is detached.
    bool Stop(std::chrono::milliseconds wait, bool skipWait);
    bool Terminated() const { return shared_->Terminated.load(std::memory_order_acquire); }

private:
    struct TShared {
        TModuleCache* Cache = nullptr; // only used while not terminated, under the lock
        TRefPtr<TRefCntCriticalSection> Section;
        TRefPtr<TRefCntEvent> Event;
        std::shared_ptr<TCacheMessageWindow> Window;
        std::atomic<bool> Terminated{false};
        std::mutex DoneMutex;
        std::condition_variable DoneSignal;
        bool Done = false;
    };
    static void Run(std::shared_ptr<TShared> shared);
    // One round: take the first queued module and parse it. Answers false when terminated.
    static bool Step(TShared& shared);

    std::shared_ptr<TShared> shared_;
    std::thread thread_;
};

} // namespace wf
