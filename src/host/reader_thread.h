#pragma once
// A blocking reader (standard input, a pipe) on a thread of its own, so that the main thread can
// wait for its event loop and for input at the same time.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace wf {

class TReaderThread {
public:
    // Calls `readNext` on the new thread until it answers false (the end of the input).
    // Whatever it touches must stay alive until then, or be owned by the function itself.
    explicit TReaderThread(std::function<bool()> readNext);
    // Waits up to `linger` for the reader to end (a client closes its end after `exit`); a reader
    // still blocked in a read is left behind rather than killed.
    ~TReaderThread();
    TReaderThread(const TReaderThread&) = delete;
    TReaderThread& operator=(const TReaderThread&) = delete;

    bool Ended() const;

private:
    struct TState {
        std::mutex Mutex;
        std::condition_variable Done;
        bool Ended = false;
    };
    std::shared_ptr<TState> state_;
    struct TThread;
    std::unique_ptr<TThread> thread_;
};

} // namespace wf
