/*
 * Posts closures that hold only a weak reference to the shared target, so a message reaches the
 * handler only while the window still exists and is not detached. The handler is copied under the
 * lock and called outside it, so it can post again without deadlock.
 */
#include "engine/cache/message_window.h"

namespace wf {

TCacheMessageWindow::TCacheMessageWindow(ICacheEventQueue& queue, THandler handler)
    : target_(std::make_shared<TTarget>()) {
    target_->Queue = &queue;
    target_->Handler = std::move(handler);
}

void TCacheMessageWindow::Post(int message, int32_t moduleKey, bool cleared) {
    std::lock_guard lock(target_->Mutex);
    if (!target_->Queue) return;
    std::weak_ptr<TTarget> weak = target_;
    target_->Queue->Post([weak, message, moduleKey, cleared] {
        auto target = weak.lock();
        if (!target) return;
        THandler handler;
        {
            std::lock_guard lock(target->Mutex);
            if (!target->Queue) return;
            handler = target->Handler;
        }
        handler(message, moduleKey, cleared);
    });
}

void TCacheMessageWindow::Detach() {
    std::lock_guard lock(target_->Mutex);
    target_->Queue = nullptr;
    target_->Handler = nullptr;
}

} // namespace wf
