#pragma once
// The host's main-thread loop: posted messages first (in the order posted), then due timers,
// then idle handlers when nothing else is waiting. Post and Quit are thread-safe; the rest is
// called on the thread that runs the loop.
#include "ide/event_loop.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace wf {

class THostEventLoop : public IEventLoop {
public:
    using TClock = std::chrono::steady_clock;

    void Post(std::function<void()> message) override;
    TTimerId StartOneShotTimer(std::chrono::milliseconds delay,
                               std::function<void()> onTimer) override;
    TTimerId StartIntervalTimer(std::chrono::milliseconds interval,
                                std::function<void()> onTimer) override;
    void StopTimer(TTimerId id) override;
    TTimerId AddIdleHandler(std::function<bool()> onIdle) override;
    void RemoveIdleHandler(TTimerId id) override;

    // Runs until Quit.
    void Run();
    void Quit();
    // Runs until `done` answers true or `timeout` passed; answers `done()`.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Handles every posted message and due timer, then the idle handlers once; answers whether
    // anything ran. Never waits.
    bool ProcessPending();

private:
    struct Timer {
        TClock::time_point due;
        std::chrono::milliseconds interval; // zero for a one-shot timer
        std::function<void()> onTimer;
    };
    TTimerId StartTimer(std::chrono::milliseconds delay, std::chrono::milliseconds interval,
                        std::function<void()> onTimer);
    bool RunMessagesAndTimers();
    bool RunIdleHandlers();
    void WaitForWork(TClock::time_point limit);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> posted_;
    bool quit_ = false;
    TTimerId nextId_ = 1;
    std::map<TTimerId, Timer> timers_;
    std::vector<std::pair<TTimerId, std::function<bool()>>> idle_;
};

} // namespace wf
