/*
 * Queues events under a mutex and calls for one wake at a time, until take() finds the queue
 * empty.
 */
#include "app/event_proxy.h"

namespace brimlet {

void EventProxy::push(LoopEvent event) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(event));
        wake = !wake_pending_;
        wake_pending_ = true;
    }
    // Outside the lock, so a wake that itself posts or takes cannot deadlock.
    if (wake && wake_) wake_();
}

std::optional<LoopEvent> EventProxy::take() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) {
        wake_pending_ = false;
        return std::nullopt;
    }
    LoopEvent event = std::move(queue_.front());
    queue_.pop_front();
    return event;
}

}  // namespace brimlet
