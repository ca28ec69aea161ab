#pragma once
// The cache's hidden message window: messages posted from either thread that reach the cache on
// the main thread in posting order. The refresh thread may outlive the cache (a thread that did
// not end in time is left behind), so posting goes through this shared object, which the cache
// detaches when it shuts down; messages that arrive afterwards are dropped.
#include "engine/cache/cache_platform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace wf {

// Message numbers, as the refresh thread and the cache exchange them.
inline constexpr int kMsgSchedule = 1024;      // queue stale modules
inline constexpr int kMsgModuleChanged = 1025; // the module key
inline constexpr int kMsgListChanged = 1026;   // the module key, or cleared for the whole list
inline constexpr int kMsgParsed = 1027;        // the module key

class TCacheMessageWindow {
public:
    using THandler = std::function<void(int message, int32_t moduleKey, bool cleared)>;

    TCacheMessageWindow(ICacheEventQueue& queue, THandler handler);

    // Thread-safe. Does nothing once detached.
    void Post(int message, int32_t moduleKey = 0, bool cleared = false);
    // After this no message is posted or delivered. Main thread.
    void Detach();

private:
    struct TTarget {
        std::mutex Mutex;
        ICacheEventQueue* Queue = nullptr;
        THandler Handler;
    };
    std::shared_ptr<TTarget> target_;
};

} // namespace wf
