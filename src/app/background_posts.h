#pragma once
// Events posted later: every delayed event and the update-check timer share one thread, which
// sleeps until the earliest deadline in its queue. Stopping it (at quit, or when it goes away)
// drops what is still waiting and joins the thread; it only ever touches the proxy.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/event_proxy.h"

namespace brimlet {

inline constexpr std::chrono::milliseconds kUpdateCheckFirstDelay{8000};
inline constexpr std::chrono::milliseconds kUpdateCheckPeriod{43'200'000};  // 12 hours
inline constexpr std::uint8_t kTimerUpdateCheck = 1;
inline constexpr std::uint8_t kTimerInstallReadyUpdate = 2;
inline constexpr std::uint8_t kTimerWatchNewCopy = 3;

class DelayedPosts {
public:
    explicit DelayedPosts(std::shared_ptr<EventProxy> proxy) : proxy_(std::move(proxy)) {}
    ~DelayedPosts() { stop(); }
    DelayedPosts(const DelayedPosts&) = delete;
    DelayedPosts& operator=(const DelayedPosts&) = delete;

    // Posts the event once at least `delay` has passed; events due at the same moment arrive in
    // the order they were given. False when the thread cannot be started or has been stopped:
    // the event is then not posted at all, since posting it early could act too soon.
    bool post_after(std::chrono::milliseconds delay, AppEvent event);
    // Posts Timer{id} after `first`, then every `period` (at least a millisecond) until stopped.
    bool repeat(std::uint8_t id, std::chrono::milliseconds first, std::chrono::milliseconds period);

    // Drops every waiting event and joins the thread; later posts are refused.
    void stop();
    std::size_t waiting() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        AppEvent event;
        std::optional<Clock::duration> period;
    };
    bool add(Clock::time_point due, Entry entry);
    void run();

    std::shared_ptr<EventProxy> proxy_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::multimap<Clock::time_point, Entry> queue_;  // equal deadlines keep their order
    bool stopped_ = false;
    std::thread thread_;
};

}  // namespace brimlet
