/*
 * Checks how events pass from posting threads to the one loop that takes them, and how delayed
 * posts feed that path. Posted events queue in the proxy until take() removes them in order, and
 * the wake callback runs for the first post, then stays quiet until the queue has been drained.
 * DelayedPosts keeps waiting events and a repeating timer on a single thread and puts them into a
 * shared proxy as they fall due. The tests of it poll that proxy, since they give it no callback.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "app/background_posts.h"
#include "app/event_proxy.h"
#include "app/owned_threads.h"

namespace brimlet {
namespace {

using namespace std::chrono_literals;

// Removes the event from the queue. A WindowEvent makes std::get throw, so those are read with
// take() directly.
std::optional<AppEvent> take_app_event(EventProxy& proxy) {
    auto event = proxy.take();
    if (!event) return std::nullopt;
    return std::get<AppEvent>(*event);
}

TEST(EventProxy, WakesTheLoopOnceUntilItHasTakenEverything) {
    int wakes = 0;
    EventProxy proxy([&] { ++wakes; });
    proxy.post(Woke{});
    proxy.post(HandOver{"show"});
    proxy.post(WindowEvent::MainFocused);
    EXPECT_EQ(wakes, 1);

    EXPECT_TRUE(std::holds_alternative<Woke>(*take_app_event(proxy)));
    EXPECT_EQ(std::get<HandOver>(*take_app_event(proxy)).text, "show");
    proxy.post(DisplayChanged{});  // the loop is still taking: no second wake
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(std::get<WindowEvent>(*proxy.take()), WindowEvent::MainFocused);
    EXPECT_TRUE(std::holds_alternative<DisplayChanged>(*take_app_event(proxy)));
    EXPECT_FALSE(proxy.take());

    // The queue was drained above, so this post has to wake the loop again.
    proxy.post(ShowMain{});
    EXPECT_EQ(wakes, 2);
}

TEST(EventProxy, EventsFromManyThreadsAllArriveInEachThreadsOrder) {
    // Atomic because the callback can run on any of the posting threads.
    std::atomic<int> wakes = 0;
    EventProxy proxy([&] { ++wakes; });
    constexpr int kThreads = 8, kEach = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // The thread goes in the upper 32 bits and its count in the lower: thread 3's event 5
            // has seq 0x300000005. The cast must come before the shift, as shifting an int by 32
            // is undefined.
            for (int i = 0; i < kEach; ++i) proxy.post(FollowUp{FollowUpKind::LaunchWait, std::uint64_t(t) << 32 | unsigned(i), {}});
        });
    std::map<std::uint64_t, std::uint64_t> next_by_thread;
    int taken = 0;
    while (taken < kThreads * kEach) {
        auto event = take_app_event(proxy);
        // Empty only means the posters are behind; the count of events taken ends the loop.
        if (!event) {
            std::this_thread::yield();
            continue;
        }
        std::uint64_t seq = std::get<FollowUp>(*event).seq;
        // A missing map entry starts at 0, so each thread's events must count 0, 1, 2 and so on,
        // however the threads interleave.
        EXPECT_EQ(seq & 0xFFFFFFFF, next_by_thread[seq >> 32]++);
        ++taken;
    }
    for (auto& t : threads) t.join();
    EXPECT_FALSE(proxy.take());
    EXPECT_GE(wakes.load(), 1);
    // How often the loop drains the queue varies by run, but a wake needs a post, so 16,000 is the
    // ceiling.
    EXPECT_LE(wakes.load(), taken);
}

// Waits for the next event the proxy gets, up to `limit`.
std::optional<AppEvent> wait_for_event(EventProxy& proxy, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto event = take_app_event(proxy)) return event;
        std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
}

TEST(DelayedPosts, EventsArriveByDeadlineNoSoonerThanTheirDelayAndEqualDeadlinesInOrder) {
    auto proxy = std::make_shared<EventProxy>(nullptr);
    DelayedPosts later(proxy);
    auto start = std::chrono::steady_clock::now();
    // The longest delay is posted first, so arrival as 7, 8, 2 shows that deadlines decide the
    // order, not posting.
    ASSERT_TRUE(later.post_after(120ms, Timer{2}));
    ASSERT_TRUE(later.post_after(0ms, Timer{7}));
    ASSERT_TRUE(later.post_after(0ms, Timer{8}));
    for (int id : {7, 8, 2}) {
        auto event = wait_for_event(*proxy, 5s);
        ASSERT_TRUE(event);
        EXPECT_EQ(std::get<Timer>(*event).id, id);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, 120ms);
}

TEST(DelayedPosts, TheRepeatingTimerTicksFirstAfterItsFirstDelayThenEveryPeriod) {
    auto proxy = std::make_shared<EventProxy>(nullptr);
    DelayedPosts later(proxy);
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(later.repeat(kTimerUpdateCheck, 100ms, 40ms));
    for (int tick = 0; tick < 3; ++tick) {
        auto event = wait_for_event(*proxy, 5s);
        ASSERT_TRUE(event);
        EXPECT_EQ(std::get<Timer>(*event).id, kTimerUpdateCheck);
        // Ticks are due no sooner than 100, 140 and 180 ms. Only the lower bound is checked, so a
        // slow machine cannot fail it.
        EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms + tick * 40ms);
    }
}

// Many delayed events at once (a storm of display changes) share the one thread, and stopping
// drops what waits, joins it at once and refuses later posts.
TEST(DelayedPosts, OneThreadForEveryEventAndStopDropsWhatWaitsAndJoinsAtOnce) {
    auto proxy = std::make_shared<EventProxy>(nullptr);
    const int threads_before = owned_threads_running();
    auto later = std::make_unique<DelayedPosts>(proxy);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(later->post_after(std::chrono::milliseconds(60'000 + i), Timer{1}));
    ASSERT_TRUE(later->repeat(kTimerUpdateCheck, 8000ms, 1000ms));
    EXPECT_EQ(owned_threads_running(), threads_before + 1);
    // Fifty events and the repeating timer, which counts as one waiting entry.
    EXPECT_EQ(later->waiting(), 51u);

    auto start = std::chrono::steady_clock::now();
    later->stop();
    // Not after the first deadline, a minute away.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(owned_threads_running(), threads_before);
    EXPECT_EQ(later->waiting(), 0u);
    EXPECT_FALSE(later->post_after(0ms, Timer{3}));
    later.reset();
    // Leaves time for a stray post to show up before the proxy is checked.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(proxy->take());
}

}  // namespace
}  // namespace brimlet
