#include "host/reader_thread.h"

#include <chrono>
#include <thread>

namespace wf {

namespace {
// Long enough for a client that closes its pipe right after `exit`.
constexpr std::chrono::milliseconds kLinger{200};
} // namespace

struct TReaderThread::TThread {
    std::thread Thread;
};

TReaderThread::TReaderThread(std::function<bool()> readNext)
    : state_(std::make_shared<TState>()), thread_(std::make_unique<TThread>()) {
    thread_->Thread = std::thread([state = state_, readNext = std::move(readNext)] {
        try {
            while (readNext()) {
            }
        } catch (...) {
            // A reader that fails ends the input like the end of the stream does.
        }
        std::lock_guard<std::mutex> lock(state->Mutex);
        state->Ended = true;
        state->Done.notify_all();
    });
}

TReaderThread::~TReaderThread() {
    std::unique_lock<std::mutex> lock(state_->Mutex);
    bool ended = state_->Done.wait_for(lock, kLinger, [&] { return state_->Ended; });
    lock.unlock();
    if (ended)
        thread_->Thread.join();
    else
        thread_->Thread.detach();
}

bool TReaderThread::Ended() const {
    std::lock_guard<std::mutex> lock(state_->Mutex);
    return state_->Ended;
}

} // namespace wf
