// The placement and verify passes over the simulated Win32 desktop, where a window's real
// geometry (borders, what it was asked) decides whether anything moves.
#include <gtest/gtest.h>

#include "engine/apply_passes.h"
#include "support/fake_desktop.h"
#include "support/fake_win32.h"
#include "win/window_geometry.h"

namespace brimlet {
namespace {

using testing::FakeWin32;
using testing::SimWindow;

// The screens and lists of a FakeDesktop with window geometry from the simulated Win32 desktop.
class GeometryDesktop : public testing::FakeDesktop {
public:
    FakeWin32 api;
    // The namespace has to be spelled out: inside the class the plain name would find this method
    // first. The overrides send geometry and window state to the simulated Win32 desktop, while
    // the screen list and the rest stay with FakeDesktop.
    PixelRect visible_bounds(WindowHandle h) override { return brimlet::visible_bounds(api, h); }
    void set_visible_bounds(WindowHandle h, const PixelRect& r) override { brimlet::set_visible_bounds(api, h, r); }
    PixelRect place_window(WindowHandle h, const PixelRect& t, const PixelRect& a, bool m) override {
        return brimlet::place_window(api, h, t, a, m);
    }
    bool is_window(WindowHandle h) override { return api.is_window(h); }
    bool is_zoomed(WindowHandle h) override { return api.is_zoomed(h); }
    bool is_hung(WindowHandle h) override { return api.is_hung_app_window(h); }
};

const PixelRect kWork{0, 0, 1920, 1040};
// Unit (0.25, 0.25, 0.5, 0.5) of the work area.
const PixelRect kTarget{480, 260, 960, 520};

Assignment assignment(WindowHandle hwnd) {
    // The screen id "s1" matches the one set up in SetUp, and the unit rectangle gives kTarget on
    // it: 0.25 * 1920 = 480, 0.25 * 1040 = 260, then 960 by 520.
    return {SavedWindow{"App", "C:\\app.exe", "t", "s1", "Display", Unit{0.25, 0.25, 0.5, 0.5}, {}, {}}, hwnd};
}

class PlacementPasses : public ::testing::Test {
protected:
    void SetUp() override {
        // The same screen is described twice, once for the passes and once for the simulated Win32
        // desktop. The two must agree, or a window would be judged against one work area and
        // placed in another.
        desktop.screens = {Screen{"s1", "Display", {0, 0, 1920, 1080}, kWork, true}};
        desktop.api.monitor_list = {{1, "\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, kWork, true}};
        // Passes called with 7 belong to the current apply; another number makes them stale.
        engine.apply_seq = 7;
    }
    // A window with an 8-pixel invisible border whose visible bounds are `visible`.
    WindowHandle window(WindowHandle hwnd, PixelRect visible, bool hung = false) {
        SimWindow w;
        w.border = {8, 0, 8, 8};
        // The outer rectangle adds the border on the left, right and bottom but not at the top:
        // visible {0, 0, 300, 200} becomes outer {-8, 0, 316, 208}.
        w.outer = {visible.x - 8, visible.y, visible.w + 16, visible.h + 8};
        w.hung = hung;
        desktop.api.add_window(hwnd, w);
        return hwnd;
    }
    std::size_t moves_of(WindowHandle hwnd) {
        std::size_t n = 0;
        // The comparison counts as 1 or 0, so n is the number of position calls made for this
        // window.
        for (auto& c : desktop.api.set_window_pos_calls) n += c.hwnd == hwnd;
        return n;
    }

    Engine engine;
    GeometryDesktop desktop;
};

TEST_F(PlacementPasses, PlacesEachLiveWindowOnceAndLeavesNearOnesHungOnesAndClosedOnesAlone) {
    // Against kTarget the differences are 1, 2, 2 and 0, so it counts as being in place already.
    WindowHandle near = window(1, {481, 258, 962, 520});  // within 2 pixels everywhere
    WindowHandle far = window(2, {0, 0, 300, 200});
    WindowHandle hung = window(3, {0, 0, 300, 200}, true);
    // This handle is not added to the desktop, so it stands for a window closed since the apply.
    const WindowHandle closed = 4;

    Effects effects = handle_placement_pass(engine, desktop, 7,
                                            {assignment(near), assignment(far), assignment(hung), assignment(closed)});

    EXPECT_EQ(moves_of(near), 0u);
    EXPECT_EQ(desktop.visible_bounds(far), kTarget);
    EXPECT_EQ(moves_of(hung), 0u);
    // Leaving a hung window unmoved is not enough: a call that waits for its reply would hold up
    // the whole pass.
    EXPECT_EQ(desktop.api.waits_on_hung, 0);
    ASSERT_EQ(effects.size(), 1u);
    const Schedule& verify = std::get<Schedule>(effects[0]);
    EXPECT_EQ(verify.delay_ms, 500u);
    EXPECT_EQ(verify.follow_up.kind, FollowUpKind::VerifyPass);
    EXPECT_EQ(verify.follow_up.seq, 7u);
    // Each window is noted where it really ended up: the near one keeps its own {481, 258, 962,
    // 520} instead of the target. The hung and the closed window are not passed on to the verify
    // pass.
    EXPECT_EQ(std::get<std::vector<PlacedWindow>>(verify.follow_up.payload),
              (std::vector<PlacedWindow>{{assignment(near), {481, 258, 962, 520}}, {assignment(far), kTarget}}));
    EXPECT_EQ(desktop.screen_listings, 1);
}

TEST_F(PlacementPasses, TheVerifyPassPlacesAgainOnlyAWindowThatMovedAwayAndAsksForNothingMore) {
    WindowHandle stays = window(1, kTarget);
    // This window is the one really moved by the first pass; the other two are on target from the
    // start.
    WindowHandle moves_back = window(2, {0, 0, 300, 200});
    WindowHandle nudged = window(3, kTarget);
    std::vector<PlacedWindow> placed;
    Effects effects = handle_placement_pass(engine, desktop, 7,
                                            {assignment(stays), assignment(moves_back), assignment(nudged)});
    placed = std::get<std::vector<PlacedWindow>>(std::get<Schedule>(effects[0]).follow_up.payload);
    // The application puts one window back where it was; another shifts by 2 pixels.
    desktop.api.find(moves_back)->outer = {-8, 0, 316, 208};
    // Moving the outer rectangle moves the visible one by the same 2 pixels, which is still within
    // the tolerance.
    desktop.api.find(nudged)->outer.x += 2;
    // The first pass made calls of its own; clearing them leaves only those of the verify pass to
    // be counted.
    desktop.api.set_window_pos_calls.clear();

    // No further check is scheduled, so an application that insists on its own place is corrected
    // once and not chased forever.
    EXPECT_TRUE(handle_verify_pass(engine, desktop, 7, placed).empty());

    EXPECT_EQ(desktop.visible_bounds(moves_back), kTarget);
    EXPECT_EQ(moves_of(stays), 0u);
    EXPECT_EQ(moves_of(nudged), 0u);
    // Putting a window in place may take more than one call, so only a lower bound is checked.
    EXPECT_GE(moves_of(moves_back), 1u);
}

TEST_F(PlacementPasses, StalePassesDoNothing) {
    WindowHandle w = window(1, {0, 0, 300, 200});
    // Passes numbered 6 and 8 are both refused while the engine is at 7: the number must be equal,
    // not just recent enough.
    EXPECT_TRUE(handle_placement_pass(engine, desktop, 6, {assignment(w)}).empty());
    EXPECT_TRUE(handle_verify_pass(engine, desktop, 8, {{assignment(w), kTarget}}).empty());
    EXPECT_TRUE(desktop.api.set_window_pos_calls.empty());
    // The number is compared before the screens are listed, so a stale pass costs nothing.
    EXPECT_EQ(desktop.screen_listings, 0);
}

TEST_F(PlacementPasses, AMaximisedTargetIsMaximisedOnItsScreen) {
    WindowHandle w = window(1, {100, 100, 300, 200});
    Assignment a = assignment(w);
    a.saved.maximized = true;
    handle_placement_pass(engine, desktop, 7, {a});
    EXPECT_TRUE(desktop.api.is_zoomed(w));
    // Its bounds are the full work area, not the saved unit rectangle that the assignment still
    // carries.
    EXPECT_EQ(desktop.visible_bounds(w), kWork);
}

}  // namespace
}  // namespace brimlet
