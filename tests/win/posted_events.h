#pragma once
// Stands in for the event loop of a test: worker threads post here, the test's thread takes the
// events one by one and hands them to the dispatcher.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "app/dispatcher.h"

namespace brimlet::testing {

class PostedEvents {
public:
    // What ThreadUpdateWorkers posts through; safe from any thread.
    std::function<void(AppEvent)> poster() {
        return [this](AppEvent event) {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
            arrived_.notify_one();
        };
    }
    // Dispatches what arrives until `done()`, the dispatcher asks to quit, or `limit` passes;
    // returns whether it asked to quit.
    bool dispatch_until(Dispatcher& dispatcher, const std::function<bool()>& done, std::chrono::milliseconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        std::unique_lock lock(mutex_);
        while (!done()) {
            if (!arrived_.wait_until(lock, deadline, [&] { return !events_.empty(); })) return false;
            AppEvent event = std::move(events_.front());
            events_.pop_front();
            lock.unlock();
            if (dispatcher.dispatch(event)) return true;
            lock.lock();
        }
        return false;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<AppEvent> events_;
};

}  // namespace brimlet::testing
