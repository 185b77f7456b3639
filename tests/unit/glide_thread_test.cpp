// The glide threads are owned: stopping returns only once no glide moves a window any more, a
// newer glide first waits for the stale ones, and none outlives its starter.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "app/glide_thread.h"
#include "app/owned_threads.h"
#include "engine/glide_generation.h"
#include "support/fake_desktop.h"
#include "support/recording_shell.h"

namespace brimlet {
namespace {

using namespace std::chrono_literals;

// The calls a glide thread makes, guarded, with every move after `closed` counted as a fault.
class GlideDesktop : public testing::FakeDesktop {
public:
    PixelRect visible_bounds(WindowHandle hwnd) override {
        std::lock_guard lock(mutex_);
        return FakeDesktop::visible_bounds(hwnd);
    }
    std::optional<FrameOffset> frame_offset(WindowHandle hwnd) override {
        std::lock_guard lock(mutex_);
        return FakeDesktop::frame_offset(hwnd);
    }
    PixelRect visible_bounds_by(WindowHandle hwnd, const FrameOffset&) override { return visible_bounds(hwnd); }
    MoveAsked request_visible_bounds(WindowHandle hwnd, const PixelRect& target, const FrameOffset&) override {
        std::lock_guard lock(mutex_);
        ++moves;
        if (closed) ++moves_after_close;
        bounds[hwnd] = target;
        return MoveAsked::asked;
    }
    bool is_window(WindowHandle hwnd) override {
        std::lock_guard lock(mutex_);
        return bounds.contains(hwnd);
    }
    bool is_hung(WindowHandle) override { return false; }
    void close() {
        std::lock_guard lock(mutex_);
        closed = true;
    }
    int moves_so_far() {
        std::lock_guard lock(mutex_);
        return moves;
    }

    int moves = 0;
    int moves_after_close = 0;
    bool closed = false;

private:
    std::mutex mutex_;
};

// Ten windows from the left edge to the right half: a glide of 2.85 s.
GlidePlan ten_window_plan(GlideDesktop& desktop) {
    std::vector<GlideMove> moves;
    for (WindowHandle h = 1; h <= 10; ++h) {
        PixelRect from{0, std::int32_t(h * 50), 400, 300};
        desktop.bounds[h] = from;
        moves.push_back({from, {960, std::int32_t(h * 40), 960, 500}, {0, 0, 1920, 1080}, h});
    }
    auto plan = plan_glide(std::move(moves), {}, false, glide_generation.load(), desktop);
    EXPECT_TRUE(plan);
    return plan.value_or(GlidePlan{});
}

TEST(GlideThreads, StopReturnsOnlyWhenNoGlideMovesAWindowAnyMore) {
    const int threads_before = owned_threads_running();
    testing::RecordingShell shell;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        GlideDesktop desktop;
        ThreadGlideStarter glides(desktop, shell);
        ASSERT_TRUE(glides.start(ten_window_plan(desktop)));
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 15));
        glides.stop();
        desktop.close();
        EXPECT_EQ(glides.threads_held(), 0u);
        EXPECT_EQ(owned_threads_running(), threads_before);
        std::this_thread::sleep_for(40ms);  // more than two frames
        EXPECT_EQ(desktop.moves_after_close, 0);
        if (round >= 5) {
            EXPECT_GT(desktop.moves_so_far(), 0);  // it was gliding when stopped
        }
    }
    EXPECT_TRUE(shell.posted.empty());  // stopped glides post no follow-ups
}

TEST(GlideThreads, ANewerGlideWaitsForTheStaleOneAndTheStarterJoinsWhatIsLeft) {
    const int threads_before = owned_threads_running();
    testing::RecordingShell shell;
    GlideDesktop desktop;
    {
        ThreadGlideStarter glides(desktop, shell);
        ASSERT_TRUE(glides.start(ten_window_plan(desktop)));
        std::this_thread::sleep_for(50ms);
        ++glide_generation;  // another apply
        ASSERT_TRUE(glides.start(ten_window_plan(desktop)));
        EXPECT_EQ(glides.threads_held(), 1u);
        EXPECT_EQ(owned_threads_running(), threads_before + 1);
        std::this_thread::sleep_for(50ms);
    }
    desktop.close();
    EXPECT_EQ(owned_threads_running(), threads_before);
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(desktop.moves_after_close, 0);
    EXPECT_TRUE(shell.posted.empty());
}

}  // namespace
}  // namespace brimlet
