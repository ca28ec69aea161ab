/*
 * Runs the host's main loop: posted messages, timers and idle handlers, all kept in maps and lists
 * under one mutex. Each round takes the posted messages, then the due timers, then the idle
 * handlers, and runs every callback without the lock, so callbacks may post, start or stop timers
 * and add or remove handlers. RunUntil repeats rounds and sleeps on the condition variable until
 * the earliest timer, a Post, a Quit or the time limit.
 */
#include "host/host_event_loop.h"

#include <algorithm>

namespace wf {

void THostEventLoop::Post(std::function<void()> message) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(message));
    }
    // Notifies after the lock is released, so the woken thread does not block straight away on the
    // mutex.
    wake_.notify_one();
}

TTimerId THostEventLoop::StartTimer(std::chrono::milliseconds delay, std::chrono::milliseconds interval,
                                std::function<void()> onTimer) {
    std::lock_guard lock(mutex_);
    TTimerId id = nextId_++;
    // Timers and idle handlers take ids from the same counter, so no two share an id.
    timers_[id] = Timer{TClock::now() + delay, interval, std::move(onTimer)};
    return id;
}

TTimerId THostEventLoop::StartOneShotTimer(std::chrono::milliseconds delay,
                                       std::function<void()> onTimer) {
    return StartTimer(delay, std::chrono::milliseconds(0), std::move(onTimer));
}

TTimerId THostEventLoop::StartIntervalTimer(std::chrono::milliseconds interval,
                                        std::function<void()> onTimer) {
    // An interval below one millisecond would spin.
    interval = std::max(interval, std::chrono::milliseconds(1));
    // The first call comes one interval after starting, not at once.
    return StartTimer(interval, interval, std::move(onTimer));
}

void THostEventLoop::StopTimer(TTimerId id) {
    std::lock_guard lock(mutex_);
    timers_.erase(id);
}

TTimerId THostEventLoop::AddIdleHandler(std::function<bool()> onIdle) {
    std::lock_guard lock(mutex_);
    TTimerId id = nextId_++;
    idle_.emplace_back(id, std::move(onIdle));
    return id;
}

void THostEventLoop::RemoveIdleHandler(TTimerId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(idle_, [id](const auto& h) { return h.first == id; });
}

bool THostEventLoop::RunMessagesAndTimers() {
    bool ran = false;
    // Messages posted while these run wait for the next round, so a message that posts itself
    // cannot starve the timers.
    std::deque<std::function<void()>> messages;
    {
        std::lock_guard lock(mutex_);
        messages.swap(posted_);
    }
    for (auto& m : messages) {
        m();
        ran = true;
    }
    TClock::time_point now = TClock::now();
    std::vector<TTimerId> due;
    {
        std::lock_guard lock(mutex_);
        // Ids are collected first, so callbacks run without the lock and may change timers_.
        for (const auto& [id, t] : timers_)
            if (t.due <= now) due.push_back(id);
    }
    for (TTimerId id : due) {
        std::function<void()> onTimer;
        {
            std::lock_guard lock(mutex_);
            auto it = timers_.find(id);
            if (it == timers_.end()) continue; // stopped by an earlier callback
            // The callback is copied, so stopping the timer from inside it does not destroy the
            // function while it runs.
            onTimer = it->second.onTimer;
            if (it->second.interval.count() == 0)
                timers_.erase(it);
            else
                it->second.due = now + it->second.interval;
        }
        if (onTimer) onTimer();
        ran = true;
    }
    return ran;
}

bool THostEventLoop::RunIdleHandlers() {
    std::vector<std::pair<TTimerId, std::function<bool()>>> handlers;
    {
        std::lock_guard lock(mutex_);
        // Runs a copy, and each handler only if it is still registered when its turn comes.
        handlers = idle_;
    }
    bool more = false;
    for (auto& [id, handler] : handlers) {
        bool stillThere;
        {
            std::lock_guard lock(mutex_);
            stillThere = std::any_of(idle_.begin(), idle_.end(),
                                     [id = id](const auto& h) { return h.first == id; });
        }
        // Every handler runs even after one asked for more; `more` tells the loop not to sleep.
        if (stillThere && handler) more = handler() || more;
    }
    return more;
}

bool THostEventLoop::ProcessPending() {
    bool ran = RunMessagesAndTimers();
    {
        std::lock_guard lock(mutex_);
        // Messages posted by the callbacks come before idle work, and the round reports that
        // something is waiting.
        if (!posted_.empty()) return true;
    }
    RunIdleHandlers();
    return ran;
}

void THostEventLoop::WaitForWork(TClock::time_point limit) {
    std::unique_lock lock(mutex_);
    TClock::time_point wakeAt = limit;
    // Sleeps until the earliest timer or the limit, whichever is sooner; a Post or Quit wakes it
    // early.
    for (const auto& [id, t] : timers_) wakeAt = std::min(wakeAt, t.due);
    wake_.wait_until(lock, wakeAt, [&] { return !posted_.empty() || quit_; });
}

bool THostEventLoop::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    TClock::time_point limit = TClock::now() + timeout;
    while (!(done && done())) {
        RunMessagesAndTimers();
        if (done && done()) break;
        bool idleWantsMore = false;
        {
            std::unique_lock lock(mutex_);
            if (quit_) break;
            // Goes straight to another round, skipping idle handlers and the sleep.
            if (!posted_.empty()) continue;
        }
        idleWantsMore = RunIdleHandlers();
        // An idle handler may have done what was waited for, without posting anything.
        if (done && done()) break;
        if (TClock::now() >= limit) break;
        // When an idle handler wants more, the loop polls again instead of sleeping.
        if (!idleWantsMore) WaitForWork(limit);
    }
    {
        std::lock_guard lock(mutex_);
        // The quit request is used up, so a later Run or RunUntil does not stop at once.
        quit_ = false;
    }
    // Without `done` this answers false, as Run ignores.
    return done && done();
}

void THostEventLoop::Run() {
    // A hundred years stands for no limit.
    RunUntil({}, std::chrono::hours(24 * 365 * 100));
}

void THostEventLoop::Quit() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
}

} // namespace wf
