#pragma once
// Runs independent work items on several threads and hands their results back in input order,
// each as soon as it and every earlier one are done. Only a bounded window of items is in flight,
// so memory and open files stay bounded however many items there are, and the output of a
// command is the same whatever the number of threads.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace wf {

// The number of threads that `-j` means when it is not given: all cores.
inline unsigned DefaultJobCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores ? cores : 1;
}

// Calls `produce(i)` for every i below `count` on up to `jobs` threads, and `consume(i, result)`
// on the calling thread for i = 0, 1, 2... in that order. A producer starts item i only when
// fewer than `window` items (4 per thread by default) wait to be consumed. With one job
// everything runs on the calling thread. An exception from `produce` or `consume` stops the
// workers and is raised again here.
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
    if (window == 0) window = size_t(jobs) * 4;
    if (window < jobs) window = jobs;

    struct TSlot {
        std::optional<Result> Value;
        std::exception_ptr Error;
        bool Done = false;
    };
    std::vector<TSlot> slots(window);
    std::mutex lock;
    std::condition_variable slotFreed, slotFilled;
    size_t next = 0;     // the next item to start
    size_t consumed = 0; // items handed to `consume`
    bool stop = false;

    auto work = [&] {
        for (;;) {
            size_t i;
            {
                std::unique_lock<std::mutex> guard(lock);
                slotFreed.wait(guard,
                               [&] { return stop || next >= count || next < consumed + window; });
                if (stop || next >= count) return;
                i = next++;
            }
            TSlot result;
            try {
                result.Value.emplace(produce(i));
            } catch (...) {
                result.Error = std::current_exception();
            }
            result.Done = true;
            {
                std::lock_guard<std::mutex> guard(lock);
                slots[i % window] = std::move(result);
            }
            slotFilled.notify_one();
        }
    };

    std::vector<std::thread> workers;
    workers.reserve(jobs);
    auto finish = [&] {
        {
            std::lock_guard<std::mutex> guard(lock);
            stop = true;
        }
        slotFreed.notify_all();
        for (std::thread& t : workers) t.join();
    };
    try {
        for (unsigned t = 0; t < jobs; ++t) workers.emplace_back(work);
        for (size_t i = 0; i < count; ++i) {
            TSlot slot;
            {
                std::unique_lock<std::mutex> guard(lock);
                TSlot& s = slots[i % window];
                slotFilled.wait(guard, [&] { return s.Done; });
                slot = std::move(s);
                s = TSlot();
                consumed = i + 1;
            }
            slotFreed.notify_all();
            if (slot.Error) std::rethrow_exception(slot.Error);
            consume(i, *slot.Value);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace wf
