#include "host/host_event_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace wf {
namespace {

using namespace std::chrono_literals;

TEST(EventLoop, RunsMessagesPostedFromOtherThreadsInOrder) {
    THostEventLoop loop;
    std::vector<int> seen;
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i) loop.Post([&seen, i] { seen.push_back(i); });
    });
    poster.join();
    EXPECT_TRUE(loop.RunUntil([&] { return seen.size() == 100; }, 2s));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

TEST(EventLoop, OneShotIntervalAndStoppedTimers) {
    THostEventLoop loop;
    int oneShot = 0, ticks = 0, stopped = 0;
    loop.StartOneShotTimer(5ms, [&] { ++oneShot; });
    TTimerId interval = 0;
    interval = loop.StartIntervalTimer(2ms, [&] {
        if (++ticks == 3) loop.StopTimer(interval);
    });
    TTimerId never = loop.StartOneShotTimer(1ms, [&] { ++stopped; });
    loop.StopTimer(never);
    EXPECT_TRUE(loop.RunUntil([&] { return oneShot == 1 && ticks == 3; }, 2s));
    loop.RunUntil({}, 20ms);
    EXPECT_EQ(oneShot, 1);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(stopped, 0);
}

TEST(EventLoop, IdleHandlersRunWhenNothingIsWaiting) {
    THostEventLoop loop;
    std::vector<std::string> order;
    int idleRuns = 0;
    TTimerId idle = loop.AddIdleHandler([&] {
        order.push_back("idle");
        return ++idleRuns < 3; // asks for more until the third run
    });
    loop.Post([&] { order.push_back("message"); });
    EXPECT_TRUE(loop.RunUntil([&] { return idleRuns == 3; }, 2s));
    EXPECT_EQ(order.front(), "message");
    loop.RemoveIdleHandler(idle);
    loop.ProcessPending();
    EXPECT_EQ(idleRuns, 3);
}

// The wait ends with the idle run that met the condition; before, the loop slept on until the
// limit (or, here, until the watchdog gave up and told it to quit).
TEST(EventLoop, AConditionMetByAnIdleHandlerEndsTheWait) {
    THostEventLoop loop;
    bool met = false;
    loop.AddIdleHandler([&] {
        met = true;
        return false; // wants no more runs: the loop would sleep
    });
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false, watchdogFired = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!returned.wait_for(lock, 10s, [&] { return done; })) {
            watchdogFired = true;
            loop.Quit();
        }
    });
    EXPECT_TRUE(loop.RunUntil([&] { return met; }, 1h));
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    returned.notify_one();
    watchdog.join();
    EXPECT_FALSE(watchdogFired);
}

TEST(EventLoop, QuitFromAnotherThreadEndsRun) {
    THostEventLoop loop;
    bool ran = false;
    std::thread stopper([&] {
        std::this_thread::sleep_for(10ms);
        loop.Post([&] { ran = true; });
        loop.Quit();
    });
    loop.Run();
    stopper.join();
    loop.ProcessPending(); // the message may come in after the quit was seen
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace wf
