#pragma once
// Runs independent work items on several threads and hands their results back in input order,
// each as soon as it and every earlier one are done. Only a bounded window of items is in flight,
// so memory and open files stay bounded however many items there are, and the output of a
// command is the same whatever the number of threads.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace wf {

// The number of threads that `-j` means when it is not given: all cores.
inline unsigned DefaultJobCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores ? cores : 1;
}

// Items in flight per thread when the caller names no window. One large unit takes as long as
// hundreds of small ones; a window that small would leave the other threads idle behind it.
inline constexpr size_t DefaultWindowPerJob = 64;

// Calls `produce(i)` for every i below `count` on up to `jobs` threads (the calling thread is one
// of them), and `consume(i, result)` on the calling thread for i = 0, 1, 2... in that order. No
// item is started while `window` items (DefaultWindowPerJob per thread by default) wait to be
// consumed. With one job everything runs on the calling thread in order. An exception from
// `produce` or `consume` stops the workers and is raised again here, in the order of the items.
//
// The calling thread consumes whatever is ready and otherwise produces, so that it sleeps only
// when the next result is being made elsewhere and nothing else may start. Helpers take items by
// an atomic counter and are woken only when the window was full for them; the calling thread is
// woken only when the result it waits for is stored.
template <class Result>
void RunOrdered(size_t count, unsigned jobs, const std::function<Result(size_t)>& produce,
                const std::function<void(size_t, Result&)>& consume, size_t window = 0) {
    if (jobs <= 1 || count <= 1) {
        for (size_t i = 0; i < count; ++i) {
            Result r = produce(i);
            consume(i, r);
        }
        return;
    }
    if (jobs > count) jobs = unsigned(count);
    if (window == 0) window = size_t(jobs) * DefaultWindowPerJob;
    if (window < jobs) window = jobs;

    // Slot k holds items k, k + window, k + 2 window...; for the g-th of them its state is 2g
    // while the slot is free for it and 2g + 1 once its result is stored. `StopBit` wakes
    // helpers that wait for a slot when the run ends early.
    constexpr uint32_t StopBit = 0x80000000u;
    struct TSlot {
        std::atomic<uint32_t> State{0};
        std::optional<Result> Value;
        std::exception_ptr Error;
    };
    std::unique_ptr<TSlot[]> slots(new TSlot[window]);
    auto freeState = [&](size_t i) { return uint32_t(i / window * 2) & ~StopBit; };
    auto fullState = [&](size_t i) { return freeState(i) + 1; };

    std::atomic<size_t> next{0}; // the next item to start
    std::atomic<bool> stop{false};

    auto run = [&](size_t i) {
        TSlot& s = slots[i % window];
        try {
            s.Value.emplace(produce(i));
        } catch (...) {
            s.Error = std::current_exception();
        }
        s.State.store(fullState(i), std::memory_order_release);
        s.State.notify_all();
    };

    auto help = [&] {
        for (;;) {
            const size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count) return;
            TSlot& s = slots[i % window];
            // Wait until the item that used the slot before has been consumed.
            for (uint32_t state;
                 (state = s.State.load(std::memory_order_acquire)) != freeState(i);) {
                if (stop.load(std::memory_order_relaxed)) return;
                s.State.wait(state, std::memory_order_acquire);
            }
            if (stop.load(std::memory_order_relaxed)) return;
            run(i);
        }
    };

    std::vector<std::thread> helpers;
    helpers.reserve(jobs - 1);
    auto finish = [&] {
        stop.store(true);
        next.store(count);
        for (size_t k = 0; k < window; ++k) {
            slots[k].State.fetch_or(StopBit);
            slots[k].State.notify_all();
        }
        for (std::thread& t : helpers) t.join();
    };
    try {
        for (unsigned t = 1; t < jobs; ++t) helpers.emplace_back(help);
        for (size_t consumed = 0; consumed < count;) {
            TSlot& s = slots[consumed % window];
            if (s.State.load(std::memory_order_acquire) == fullState(consumed)) {
                std::optional<Result> value = std::move(s.Value);
                std::exception_ptr error = std::move(s.Error);
                s.Value.reset();
                s.Error = nullptr;
                s.State.store(freeState(consumed + window), std::memory_order_release);
                s.State.notify_all();
                if (error) std::rethrow_exception(error);
                consume(consumed, *value);
                ++consumed;
                continue;
            }
            // Not ready: make an item that fits the window meanwhile, else wait for this one.
            size_t i = next.load(std::memory_order_relaxed);
            while (i < count && i < consumed + window &&
                   !next.compare_exchange_weak(i, i + 1, std::memory_order_relaxed)) {
            }
            if (i < count && i < consumed + window) {
                run(i);
                continue;
            }
            s.State.wait(freeState(consumed), std::memory_order_acquire);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// RunOrdered for steps without a result: `read(i)` on any thread, `take(i)` on the calling thread
// in the order of i.
inline void RunOrderedSteps(size_t count, unsigned jobs, const std::function<void(size_t)>& read,
                            const std::function<void(size_t)>& take) {
    RunOrdered<bool>(
        count, jobs,
        [&](size_t i) {
            read(i);
            return true;
        },
        [&](size_t i, bool&) { take(i); });
}

} // namespace wf
