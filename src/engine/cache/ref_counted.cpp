/*
 * Set raises the flag under the mutex and wakes one waiter. Wait clears the flag whether it fired
 * or timed out.
 */
#include "engine/cache/ref_counted.h"

namespace wf {

void TRefCntEvent::Set() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    signal_.notify_one();
}

bool TRefCntEvent::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    bool signalled = signal_.wait_for(lock, timeout, [this] { return signalled_; });
    signalled_ = false;
    return signalled;
}

} // namespace wf
