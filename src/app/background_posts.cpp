#include "app/background_posts.h"

#include <system_error>

#include "app/owned_threads.h"

namespace brimlet {

bool DelayedPosts::post_after(std::chrono::milliseconds delay, AppEvent event) {
    return add(Clock::now() + delay, Entry{std::move(event), std::nullopt});
}

bool DelayedPosts::repeat(std::uint8_t id, std::chrono::milliseconds first, std::chrono::milliseconds period) {
    return add(Clock::now() + first, Entry{Timer{id}, std::max(period, std::chrono::milliseconds(1))});
}

bool DelayedPosts::add(Clock::time_point due, Entry entry) {
    std::lock_guard lock(mutex_);
    if (stopped_) return false;
    if (!thread_.joinable()) {
        try {
            thread_ = start_owned_thread([this] { run(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    queue_.emplace(due, std::move(entry));
    changed_.notify_one();
    return true;
}

void DelayedPosts::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        queue_.clear();
    }
    changed_.notify_one();
    if (thread_.joinable()) thread_.join();
}

std::size_t DelayedPosts::waiting() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void DelayedPosts::run() {
    std::unique_lock lock(mutex_);
    while (!stopped_) {
        if (queue_.empty()) {
            changed_.wait(lock);
            continue;
        }
        auto first = queue_.begin();
        // A copy: the entry may be gone by the time the wait looks at its deadline again.
        const Clock::time_point due = first->first;
        if (Clock::now() < due) {
            // Woken early by a new entry or by stop(): the earliest deadline is looked at again.
            changed_.wait_until(lock, due);
            continue;
        }
        Entry entry = std::move(first->second);
        // Deadlines, not sleeps added up, so the ticks do not drift by the time a post takes.
        if (entry.period) queue_.emplace(due + *entry.period, Entry{entry.event, entry.period});
        queue_.erase(first);
        lock.unlock();
        proxy_->post(std::move(entry.event));
        lock.lock();
    }
}

}  // namespace brimlet
