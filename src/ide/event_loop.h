#pragma once
// The main-thread loop that stands in for window messages and timers. Post may be called from
// any thread; everything else, and every callback, runs on the loop's thread.
#include <chrono>
#include <cstdint>
#include <functional>

namespace wf {

using TTimerId = uint64_t;

class IEventLoop {
public:
    virtual ~IEventLoop() = default;
    // Queues a message for the loop's thread. Thread-safe.
    virtual void Post(std::function<void()> message) = 0;
    virtual TTimerId StartOneShotTimer(std::chrono::milliseconds delay,
                                       std::function<void()> onTimer) = 0;
    virtual TTimerId StartIntervalTimer(std::chrono::milliseconds interval,
                                        std::function<void()> onTimer) = 0;
    // Stopping an unknown or finished timer does nothing.
    virtual void StopTimer(TTimerId id) = 0;
    // Idle handlers run when no message or timer is due; one that answers true asks to be run
    // again at once (more idle work pending).
    virtual TTimerId AddIdleHandler(std::function<bool()> onIdle) = 0;
    virtual void RemoveIdleHandler(TTimerId id) = 0;
};

} // namespace wf
