#pragma once
// A Shell for Windows tests that drive the real dispatcher: posted events wait in a queue until
// they are due and the test runs them, as the event loop would. Posting is thread-safe (the glide
// thread posts its follow-ups here).
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "app/dispatcher.h"
#include "app/shell.h"

namespace brimlet::testing {

class QueuedShell : public Shell {
public:
    using Clock = std::chrono::steady_clock;

    void show_main_window() override { ++shows; }
    void hide_main_window() override {}
    bool main_window_visible() override { return false; }
    bool main_window_active() override { return false; }
    void set_tray_menu(const TrayMenu&) override {}
    void set_toast_shortcut(bool) override {}
    void open_url(const std::string&) override {}
    void release_instance() override {}
    void take_instance_back() override {}
    bool instance_held_elsewhere() override { return false; }
    void post_after(std::uint64_t delay_ms, AppEvent event) override {
        std::lock_guard lock(mutex_);
        queue_.push_back({Clock::now() + std::chrono::milliseconds(delay_ms), std::move(event)});
    }

    // Runs due events through the dispatcher until the queue is empty and `done` holds, or the
    // limit passes; returns whether it got there. `before` sees each event first.
    bool run(Dispatcher& dispatcher, std::chrono::milliseconds limit, const std::function<bool()>& done = [] { return true; },
             const std::function<void(const AppEvent&)>& before = nullptr) {
        const Clock::time_point deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            std::optional<AppEvent> event = take_due();
            if (event) {
                if (before) before(*event);
                dispatched.push_back(*event);
                dispatcher.dispatch(*event);
                continue;
            }
            if (empty() && done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    int shows = 0;
    std::vector<AppEvent> dispatched;

private:
    std::optional<AppEvent> take_due() {
        std::lock_guard lock(mutex_);
        auto due = queue_.end();
        for (auto it = queue_.begin(); it != queue_.end(); ++it)
            if (it->first <= Clock::now() && (due == queue_.end() || it->first < due->first)) due = it;
        if (due == queue_.end()) return std::nullopt;
        AppEvent event = std::move(due->second);
        queue_.erase(due);
        return event;
    }
    bool empty() {
        std::lock_guard lock(mutex_);
        return queue_.empty();
    }

    std::mutex mutex_;
    std::vector<std::pair<Clock::time_point, AppEvent>> queue_;
};

// Refuses every glide, so placement passes follow at once.
class NoGlides : public GlideStarter {
public:
    bool start(GlidePlan) override { return false; }
    void stop() override {}
    void finish_stale() override {}
};

}  // namespace brimlet::testing
