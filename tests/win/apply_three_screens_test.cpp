// A layout of fixture windows on three screens, one of them at negative coordinates, put back
// exactly after the windows were moved about, then undone. It sets its own screens, so it runs
// as its own CTest entry before the other Windows tests.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/capture_layout.h"
#include "fixture_process.h"
#include "rig_apply.h"
#include "rig_host.h"
#include "win/window_geometry.h"

namespace brimlet::testing {
namespace {

using namespace std::chrono_literals;

// The primary with a taskbar strip, one screen left of it (negative x) and one right of it.
const std::vector<std::string> kThreeScreens = {"--workarea", "-1280,0,4800,1040", "1920x1080+0+0*",
                                                "1280x1024-1280+0", "1600x900+1920+0"};

PixelRect grown(const PixelRect& r, int by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

class ApplyOnThreeScreens : public ::testing::Test, public RigApply {
protected:
    ApplyOnThreeScreens() : RigApply(no_glides) {}
    void SetUp() override {
        auto result = rig_screens(kThreeScreens);
        ASSERT_TRUE(result && result->exit_code == 0) << (result ? result->output : "scripts/rig/screens did not run");
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while ((screens = list_screens(api)).size() != 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        left = screen_at({-1280, 0, 1280, 1024});
        primary = screen_at({0, 0, 1920, 1080});
        right = screen_at({1920, 0, 1600, 900});
        ASSERT_TRUE(screens.size() == 3 && left && primary && right);
    }
    struct State {
        PixelRect bounds;
        bool maximized;
        friend bool operator==(const State&, const State&) = default;
    };
    State state_of(WindowHandle hwnd) { return {visible_bounds(api, hwnd), api.is_zoomed(hwnd)}; }
    // Maximised windows read back as the work area grown by the frame where Wine has no DWM.
    void expect_maximised_on(WindowHandle hwnd, const Screen& screen) {
        PixelRect b = visible_bounds(api, hwnd);
        int overhang = screen.work_area.x - b.x;
        EXPECT_TRUE(api.is_zoomed(hwnd));
        EXPECT_EQ(b, grown(screen.work_area, overhang)) << text(b);
        EXPECT_GE(overhang, 0);
        EXPECT_LE(overhang, 16);
    }

    NoGlides no_glides;
    const Screen* left = nullptr;
    const Screen* primary = nullptr;
    const Screen* right = nullptr;
};

TEST_F(ApplyOnThreeScreens, PutsMovedWindowsBackExactlyAndUndoReturnsThemWhereTheyWere) {
    auto fixture = FixtureProcess::start({"title=On the left;rect=-1200,100,600,400",
                                          "title=Maximised right;rect=2000,100,800,500;maximized=1",
                                          "title=On the primary;rect=300,200,700,500"});
    ASSERT_TRUE(fixture);
    WindowHandle on_left = fixture->window("On the left"), on_right = fixture->window("Maximised right"),
                 on_primary = fixture->window("On the primary");
    ASSERT_TRUE(on_left && on_right && on_primary);
    const PixelRect left_saved = visible_bounds(api, on_left), primary_saved = visible_bounds(api, on_primary);

    ASSERT_TRUE(capture_layout(state.engine, desktop, layout_files, "Three", true).saved);
    // Only the fixture's windows: other programs on the rig are none of this test's business.
    std::vector<SavedWindow>& windows = state.engine.store.layouts.at("Three").windows;
    const std::set<std::string> ours = {"On the left", "Maximised right", "On the primary"};
    std::erase_if(windows, [&](const SavedWindow& w) { return !ours.contains(w.title); });
    ASSERT_EQ(windows.size(), 3u);

    // Moved about: one to another screen, one restored elsewhere, one maximised on the left.
    place_window(api, on_left, {500, 500, 600, 400}, primary->work_area, false);
    place_window(api, on_right, {100, 100, 800, 500}, primary->work_area, false);
    place_window(api, on_primary, left->work_area, left->work_area, true);
    const State left_moved = state_of(on_left), right_moved = state_of(on_right), primary_moved = state_of(on_primary);
    ASSERT_EQ(left_moved.bounds, (PixelRect{500, 500, 600, 400}));
    ASSERT_TRUE(primary_moved.maximized);

    dispatcher.dispatch(MenuChoice{"apply:Three"});
    ASSERT_TRUE(shell.run(dispatcher, 10s));  // placement, then the verify pass

    for (const SavedWindow& w : windows) {
        SCOPED_TRACE(w.title);
        WindowHandle hwnd = fixture->window(w.title);
        if (w.maximized.value_or(false)) continue;
        EXPECT_EQ(visible_bounds(api, hwnd), target_of(w));
        EXPECT_FALSE(api.is_zoomed(hwnd));
    }
    EXPECT_TRUE(same_placement(visible_bounds(api, on_left), left_saved)) << text(visible_bounds(api, on_left));
    EXPECT_TRUE(same_placement(visible_bounds(api, on_primary), primary_saved));
    expect_maximised_on(on_right, *right);

    dispatcher.dispatch(ToastMessage{R"({"action": "undo"})"});
    EXPECT_TRUE(toast_shown("Windows put back"));
    EXPECT_EQ(state_of(on_left), left_moved);
    EXPECT_EQ(state_of(on_right), right_moved);
    expect_maximised_on(on_primary, *left);
}

}  // namespace
}  // namespace brimlet::testing
