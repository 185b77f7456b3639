// The placement workers: one thread per application with work, so that a slow application holds
// up its own windows only; work for one application in order; what work returns goes back to
// the loop; stopping drops what waits and leaves a worker stuck in a call to end on its own.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "app/owned_threads.h"
#include "app/placement_workers.h"
#include "support/fake_desktop.h"

namespace brimlet {
namespace {

using namespace std::chrono_literals;

// A door the test opens: work waits at it as a call to a busy application would.
class Door {
public:
    void wait() {
        std::unique_lock lock(mutex_);
        reached_ = true;
        opened_.notify_all();
        opened_.wait(lock, [&] { return open_; });
    }
    // Until work has reached the door (a worker may take a while to start).
    bool reached() {
        std::unique_lock lock(mutex_);
        return opened_.wait_for(lock, 5s, [&] { return reached_; });
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    bool reached_ = false;
};

class Posted {
public:
    void post(AppEvent event) {
        std::lock_guard lock(mutex_);
        timers_.push_back(std::get<Timer>(event).id);
        arrived_.notify_all();
    }
    // The ids posted so far, once there are at least `n` (or after five seconds).
    std::vector<int> wait_for(std::size_t n) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, 5s, [&] { return timers_.size() >= n; });
        return timers_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<int> timers_;
};

PlacementRunner::Work post_timer(int id, Door* door = nullptr) {
    return [id, door](Desktop&) {
        if (door) door->wait();
        return std::optional<AppEvent>(Timer{std::uint8_t(id)});
    };
}

TEST(PlacementWorkers, ASlowApplicationHoldsUpOnlyItsOwnWorkWhichKeepsItsOrder) {
    auto posted = std::make_shared<Posted>();
    PlacementWorkers workers(std::make_shared<testing::FakeDesktop>(), [posted](AppEvent e) { posted->post(e); });
    Door busy;
    workers.run(7, post_timer(1, &busy));
    workers.run(7, post_timer(2));
    workers.run(8, post_timer(3));
    workers.run(9, post_timer(4));
    std::vector<int> first = posted->wait_for(2);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int>{3, 4}));  // while application 7 is still busy
    // The others' workers end once their queues are empty (just after they posted).
    for (int i = 0; i < 500 && workers.busy() != 1; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(workers.busy(), 1u);
    busy.open();
    std::vector<int> all = posted->wait_for(4);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(std::vector<int>(all.begin() + 2, all.end()), (std::vector<int>{1, 2}));
    EXPECT_EQ(workers.stop(5s), 0u);
}

TEST(PlacementWorkers, StopDropsWhatWaitsJoinsTheIdleAndLeavesAStuckOneHoldingWhatItUses) {
    const int threads_before = owned_threads_running();
    auto posted = std::make_shared<Posted>();
    auto door = std::make_shared<Door>();
    std::weak_ptr<testing::FakeDesktop> desktop_seen;
    {
        auto desktop = std::make_shared<testing::FakeDesktop>();
        desktop_seen = desktop;
        PlacementWorkers workers(desktop, [posted](AppEvent e) { posted->post(e); });
        workers.run(7, [door](Desktop&) {
            door->wait();
            return std::optional<AppEvent>(Timer{1});
        });
        workers.run(7, post_timer(2));
        workers.run(8, post_timer(3));
        ASSERT_EQ(posted->wait_for(1), (std::vector<int>{3}));
        ASSERT_TRUE(door->reached());

        EXPECT_EQ(workers.stop(100ms), 1u);  // the one at the door
        workers.run(9, post_timer(4));       // refused once stopped
        EXPECT_EQ(owned_threads_running(), threads_before + 1);
    }
    // The runner is gone; the stuck worker still holds the desktop and finishes safely.
    EXPECT_FALSE(desktop_seen.expired());
    door->open();
    std::vector<int> all = posted->wait_for(2);
    EXPECT_EQ(all, (std::vector<int>{3, 1}));  // 2 was dropped, 4 refused
    for (int i = 0; i < 500 && owned_threads_running() != threads_before; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(owned_threads_running(), threads_before);
}

}  // namespace
}  // namespace brimlet
