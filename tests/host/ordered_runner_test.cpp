#include "host/ordered_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace wf {
namespace {

// Later items finish first (they sleep less), yet come back in input order, and never more than
// the window is produced ahead of the consumer.
TEST(OrderedRunner, DeliversInInputOrderWithinTheWindow) {
    for (unsigned jobs : {1u, 2u, 4u}) {
        const size_t count = 200, window = 6;
        std::atomic<int> ahead{0}, mostAhead{0};
        std::vector<size_t> seen;
        RunOrdered<std::string>(
            count, jobs,
            [&](size_t i) {
                int now = ++ahead;
                for (int m = mostAhead; now > m && !mostAhead.compare_exchange_weak(m, now);) {
                }
                std::this_thread::sleep_for(std::chrono::microseconds((count - i) % 7 * 50));
                return std::to_string(i);
            },
            [&](size_t i, std::string& r) {
                EXPECT_EQ(r, std::to_string(i));
                seen.push_back(i);
                --ahead;
            },
            window);
        ASSERT_EQ(seen.size(), count) << jobs << " jobs";
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(seen[i], i);
        // The window, and the item that the consumer holds.
        EXPECT_LE(mostAhead.load(), int(window) + 1) << jobs << " jobs";
    }
}

// A slow first item (a large unit) must not hold up the others: the rest of the window is
// produced meanwhile, and every result is still consumed on the calling thread.
TEST(OrderedRunner, ASlowItemDoesNotStallTheOthers) {
    for (unsigned jobs : {2u, 3u}) {
        const size_t count = 100, window = 20;
        std::atomic<size_t> produced{0};
        bool othersRan = false;
        const std::thread::id caller = std::this_thread::get_id();
        RunOrdered<size_t>(
            count, jobs,
            [&](size_t i) {
                if (i == 0) {
                    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                    while (produced < window - 1 && std::chrono::steady_clock::now() < until)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    othersRan = produced == window - 1;
                }
                ++produced;
                return i;
            },
            [&](size_t i, size_t& r) {
                EXPECT_EQ(r, i);
                EXPECT_EQ(std::this_thread::get_id(), caller);
            },
            window);
        EXPECT_TRUE(othersRan) << jobs << " jobs";
        EXPECT_EQ(produced.load(), count);
    }
}

TEST(OrderedRunner, AFailureStopsTheRunAndReachesTheCaller) {
    for (bool inConsumer : {false, true}) {
        std::atomic<size_t> produced{0};
        size_t consumed = 0;
        auto run = [&] {
            RunOrdered<int>(
                10000, 3,
                [&](size_t i) {
                    ++produced;
                    if (!inConsumer && i == 50) throw std::runtime_error("bad item");
                    return int(i);
                },
                [&](size_t i, int&) {
                    if (inConsumer && i == 50) throw std::runtime_error("bad item");
                    ++consumed;
                },
                12);
        };
        EXPECT_THROW(run(), std::runtime_error);
        EXPECT_EQ(consumed, 50u);
        EXPECT_LT(produced.load(), 100u); // the workers stopped within the window
    }
}

TEST(OrderedRunner, NothingToDo) {
    bool called = false;
    RunOrdered<int>(
        0, 4,
        [&](size_t) {
            called = true;
            return 0;
        },
        [&](size_t, int&) { called = true; });
    EXPECT_FALSE(called);
}

} // namespace
} // namespace wf
