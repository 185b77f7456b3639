/*
 * Checks how a window is brought to a target given as visible pixels: the plain positioning call,
 * moving with a retry and a fit into the work area, and full placement with maximising and
 * restoring. The tests put simulated windows into a fake system with two screens, call one
 * function, then compare the recorded system calls and the window's final state. One fake serves
 * all cases of a table, so the loops drop the windows and whichever call log they look at before a
 * case starts. Expected rectangles are visible bounds unless they are named outer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/fake_win32.h"
#include "win/win32_constants.h"
#include "win/window_geometry.h"

namespace brimlet {
namespace {

using testing::FakeWin32;
using testing::SimWindow;

constexpr std::uint32_t place_flags = 0x214;      // no z-order, no activate, no owner z-order
constexpr std::uint32_t move_only_flags = 0x215;  // the same without sizing
constexpr WindowHandle hwnd = 0x1234;

// Screen A at the origin with a taskbar; screen B smaller, above and to the left of it.
constexpr PixelRect a_frame{0, 0, 1920, 1080};
constexpr PixelRect a_work{0, 0, 1920, 1040};
// B spans x from -1280 to 0 and y from -200 to 824, so its right edge is A's left edge and a
// negative x between them means B.
constexpr PixelRect b_frame{-1280, -200, 1280, 1024};
constexpr PixelRect b_work{-1280, -200, 1280, 984};

// A window like most Windows 10 ones: an invisible 8-pixel resize border left, right and bottom.
SimWindow bordered(PixelRect visible) {
    SimWindow w;
    w.border = {8, 0, 8, 8};
    // The border is added around the visible part: {300, 200, 640, 480} becomes an outer {292,
    // 200, 656, 488}. The top has no border, so y stays.
    w.outer = {visible.x - 8, visible.y, visible.w + 16, visible.h + 8};
    return w;
}

// Works from the window's own border where bordered() has fixed numbers, so a stored outer
// rectangle can be compared with the visible bounds a test expects.
PixelRect outer_of(const SimWindow& w, PixelRect visible) {
    return {visible.x - w.border.left, visible.y - w.border.top, visible.w + w.border.left + w.border.right,
            visible.h + w.border.top + w.border.bottom};
}

class SimulatedDesktop : public ::testing::Test {
protected:
    // Handle 1 is A and handle 2 is B; the move test picks the work area by that number.
    SimulatedDesktop() {
        api.monitor_list = {{1, "\\\\.\\DISPLAY1", a_frame, a_work, true},
                            {2, "\\\\.\\DISPLAY2", b_frame, b_work, false}};
    }
    // Dereferences the lookup, so a test must have added hwnd before it calls this.
    SimWindow& window() { return *api.find(hwnd); }
    // Keeps the order of the calls, so comparing the whole list checks their number and sequence
    // as well as their flags.
    std::vector<std::uint32_t> set_window_pos_flags() const {
        std::vector<std::uint32_t> flags;
        for (auto& call : api.set_window_pos_calls) flags.push_back(call.flags);
        return flags;
    }
    std::vector<int> show_window_commands() const {
        std::vector<int> commands;
        for (auto& [h, command] : api.show_window_calls) commands.push_back(command);
        return commands;
    }
    FakeWin32 api;
};

using SetVisibleBounds = SimulatedDesktop;
using MoveWindow = SimulatedDesktop;
using PlaceWindow = SimulatedDesktop;

TEST_F(SetVisibleBounds, AddsTheInvisibleBorderOrUsesTheOuterRectangleWithoutFrameBounds) {
    struct Case {
        const char* name;
        bool frame_bounds_available;
        PixelRect expected_outer;
    };
    const PixelRect target{100, 100, 800, 600};
    // With frame bounds the call has to include the border: 100 - 8 = 92, 800 + 16 = 816 and 600 +
    // 8 = 608. Without them the border is unknown and the target goes through unchanged.
    for (const Case& c : {Case{"frame bounds", true, {92, 100, 816, 608}},
                          Case{"no frame bounds: the outer rectangle both ways", false, {100, 100, 800, 600}}}) {
        SCOPED_TRACE(c.name);
        // A whole new fake, which also drops the two screens the fixture set up; this test gets by
        // without them.
        api = FakeWin32{};
        SimWindow& w = api.add_window(hwnd, bordered({300, 200, 640, 480}));
        w.frame_bounds_available = c.frame_bounds_available;

        set_visible_bounds(api, hwnd, target);

        ASSERT_EQ(api.set_window_pos_calls.size(), 1u);
        auto& call = api.set_window_pos_calls[0];
        EXPECT_EQ((PixelRect{call.x, call.y, call.cx, call.cy}), c.expected_outer);
        EXPECT_EQ(call.flags, place_flags);
        // Reading uses the same rectangle as writing, so the target comes back in both cases, even
        // where the outer rectangle stood in for the visible one.
        EXPECT_EQ(visible_bounds(api, hwnd), target);
    }
}

TEST_F(PlaceWindow, LeavesAWindowUpToTwoPixelsOffAloneAndMovesOneThreePixelsOff) {
    struct Case {
        const char* name;
        int dx, dy, dw, dh;
        bool moved;
    };
    const PixelRect target{200, 150, 900, 700};
    // The tolerance holds for x, y, width and height separately and in both directions: {202, 148,
    // 902, 698} stays although all four are off by 2, while a single value off by 3 is enough to
    // move the window.
    for (const Case& c : {Case{"1 off in each", 1, 1, 1, 1, false}, Case{"2 off in each", 2, -2, 2, -2, false},
                          Case{"3 off in x", 3, 0, 0, 0, true}, Case{"3 off in height", 0, 0, 0, -3, true}}) {
        SCOPED_TRACE(c.name);
        api.windows.clear();
        api.set_window_pos_calls.clear();
        const PixelRect start{target.x + c.dx, target.y + c.dy, target.w + c.dw, target.h + c.dh};
        api.add_window(hwnd, bordered(start));

        PixelRect result = place_window(api, hwnd, target, a_work, false);

        EXPECT_EQ(!api.set_window_pos_calls.empty(), c.moved);
        // A window left alone reports where it really is, not the target it was close enough to.
        EXPECT_EQ(result, c.moved ? target : start);
    }
}

TEST_F(MoveWindow, MovesWithoutSizingToAnotherScreenFirstAndSizesInOneCallOnTheSameScreen) {
    struct Case {
        const char* name;
        PixelRect start;
        PixelRect target;
        std::vector<std::uint32_t> flags;
    };
    const PixelRect on_b{-1000, 0, 800, 600};
    // What counts is whether start and target are on different screens. Crossing over takes two
    // calls, first the position alone and then position and size, in both directions; staying on A
    // or on B takes one.
    for (const Case& c : {Case{"A to B", {100, 100, 640, 480}, on_b, {move_only_flags, place_flags}},
                          Case{"B to A", on_b, {300, 200, 1000, 700}, {move_only_flags, place_flags}},
                          Case{"within A", {100, 100, 640, 480}, {300, 200, 1000, 700}, {place_flags}},
                          Case{"within B", {-1200, -100, 400, 300}, on_b, {place_flags}}}) {
        SCOPED_TRACE(c.name);
        api.windows.clear();
        api.set_window_pos_calls.clear();
        api.add_window(hwnd, bordered(c.start));

        // The caller supplies the work area, and it has to belong to the target's screen, not to
        // the one the window starts on.
        move_window(api, hwnd, c.target, api.monitor_from_rect(c.target) == 1 ? a_work : b_work);

        EXPECT_EQ(set_window_pos_flags(), c.flags);
        if (c.flags.size() == 2) {
            auto& move = api.set_window_pos_calls[0];
            // The first move passes the target's own x and y without the border and no size. The
            // second call then corrects the position for the border, which is why the visible
            // bounds still match exactly below.
            EXPECT_EQ((PixelRect{move.x, move.y, move.cx, move.cy}), (PixelRect{c.target.x, c.target.y, 0, 0}));
        }
        EXPECT_EQ(*api.visible(hwnd), c.target);
    }
}

TEST_F(MoveWindow, TriesTheSizeOnceMoreAndThenLeavesTheWindow) {
    struct Case {
        int ignored_sizings;
        size_t calls;
        bool reaches_target;
    };
    const PixelRect target{300, 200, 1000, 700};
    // With one sizing ignored the second call succeeds. With two ignored the window keeps its 640
    // x 480 and no third sizing follows; at x 300 it ends at 940, well inside the area, so it
    // needs no correcting move either.
    for (const Case& c : {Case{0, 1, true}, Case{1, 2, true}, Case{2, 2, false}}) {
        SCOPED_TRACE(c.ignored_sizings);
        api.windows.clear();
        api.set_window_pos_calls.clear();
        // add_window hands back the stored window, so the count is set on the one the fake will
        // use.
        api.add_window(hwnd, bordered({100, 100, 640, 480})).ignored_sizings = c.ignored_sizings;

        move_window(api, hwnd, target, a_work);

        EXPECT_EQ(api.set_window_pos_calls.size(), c.calls);
        EXPECT_EQ(*api.visible(hwnd) == target, c.reaches_target);
    }
}

TEST_F(MoveWindow, KeepsAWindowThatRefusesItsSizeInsideTheAreaWithTheTargetsAnchoring) {
    struct Case {
        const char* name;
        PixelRect area;
        PixelRect target;
        int min_w, min_h;
        PixelRect expected;
        bool keeps_its_size = false;  // ignores both sizing requests, like a fixed-size window
    };
    // The anchoring comes from the target, the size from the window. A target ending at 1420 + 500
    // = 1920 is flush right, so a window 800 wide goes to 1920 - 800 = 1120. At 2000 wide that
    // would give -80, and the area's left edge wins. A target touching both sides counts as left.
    // A target touching neither side keeps its x unless the window would stick out: 1300 + 800 =
    // 2100 passes 1920, so it too ends at 1120. On B the right edge is 0, giving 0 - 600 = -600.
    for (const Case& c : {
             Case{"flush right stays flush right", a_work, {1420, 100, 500, 600}, 800, 0, {1120, 100, 800, 600}},
             Case{"flush left stays left", a_work, {0, 100, 500, 600}, 800, 0, {0, 100, 800, 600}},
             Case{"in the middle keeps its x", a_work, {400, 100, 500, 600}, 800, 0, {400, 100, 800, 600}},
             Case{"would pass the right edge", a_work, {1300, 100, 500, 600}, 800, 0, {1120, 100, 800, 600}},
             Case{"wider than the area flush right starts at its left", a_work, {920, 100, 1000, 600}, 2000, 0,
                  {0, 100, 2000, 600}},
             Case{"smaller, flush right stays flush right", a_work, {1020, 100, 900, 600}, 0, 0,
                  {1280, 100, 640, 480}, true},
             Case{"smaller, across the whole width stays left", a_work, {0, 100, 1920, 600}, 0, 0,
                  {0, 100, 640, 480}, true},
             Case{"flush bottom stays flush bottom", a_work, {100, 440, 800, 600}, 0, 700, {100, 340, 800, 700}},
             Case{"flush right on a screen at negative coordinates", b_work, {-500, -200, 500, 984}, 600, 0,
                  {-600, -200, 600, 984}},
         }) {
        SCOPED_TRACE(c.name);
        api.windows.clear();
        // Starts on the same screen as the target, so no move between screens is mixed into the
        // result.
        SimWindow& w = api.add_window(hwnd, bordered({c.area.x + 100, c.area.y + 100, 640, 480}));
        // A minimum makes the window come out larger than asked, while ignored sizings leave it at
        // 640 x 480; the two together cover refusal in both directions.
        w.min_visible_w = c.min_w;
        w.min_visible_h = c.min_h;
        w.ignored_sizings = c.keeps_its_size ? 2 : 0;

        move_window(api, hwnd, c.target, c.area);

        EXPECT_EQ(*api.visible(hwnd), c.expected);
    }
}

TEST_F(MoveWindow, PutsAWindowThatKeptItsSizeInsideTheAreaOnlyWhenThatMovesItTwoPixelsOrMore) {
    struct Case {
        const char* name;
        PixelRect target;  // the window keeps its 640 x 480 and passes the area's right or bottom edge
        PixelRect expected;
        std::size_t calls;  // two sizing attempts, then one more to put it inside
    };
    // The targets themselves lie inside the area; it is the kept size that sticks out. 1282 + 640
    // = 1922 is 2 past 1920 and is pulled back to 1280, while 1281 + 640 = 1921 is only 1 past and
    // is left there. Downwards the limit is 1040: 562 + 480 = 1042 is corrected, 561 + 480 = 1041
    // is not.
    for (const Case& c : {
             Case{"2 past the right edge", {1282, 100, 300, 300}, {1280, 100, 640, 480}, 3},
             Case{"1 past the right edge", {1281, 100, 300, 300}, {1281, 100, 640, 480}, 2},
             Case{"2 past the bottom edge", {100, 562, 300, 300}, {100, 560, 640, 480}, 3},
             Case{"1 past the bottom edge", {100, 561, 300, 300}, {100, 561, 640, 480}, 2},
         }) {
        SCOPED_TRACE(c.name);
        api.windows.clear();
        api.set_window_pos_calls.clear();
        api.add_window(hwnd, bordered({100, 100, 640, 480})).ignored_sizings = 2;

        move_window(api, hwnd, c.target, a_work);

        EXPECT_EQ(*api.visible(hwnd), c.expected);
        EXPECT_EQ(api.set_window_pos_calls.size(), c.calls);
    }
}

TEST_F(PlaceWindow, LeavesAMaximisedWindowAloneOnlyWhenMoreThanHalfOfItIsInTheArea) {
    struct Case {
        const char* name;
        int x;  // a maximised window as large as A's work area, shifted left off A
        bool left_alone;
    };
    // At x -960 the window has 960 of its 1920 columns in A, which is not more than half, so it is
    // maximised again. At -959 it has 961 and stays where it is, even though it does not line up
    // with the work area.
    for (const Case& c : {Case{"exactly half in A", -960, false}, Case{"one column more than half", -959, true}}) {
        SCOPED_TRACE(c.name);
        api.windows.clear();
        api.show_window_calls.clear();
        SimWindow w;
        // No border is set, so the outer rectangle is also the visible one that the overlap is
        // measured on.
        w.outer = {c.x, 0, 1920, 1040};
        w.maximized = true;
        w.restore_outer = {200, 200, 640, 480};
        api.add_window(hwnd, w);

        place_window(api, hwnd, {100, 100, 800, 600}, a_work, true);

        EXPECT_EQ(api.show_window_calls.empty(), c.left_alone);
        EXPECT_TRUE(window().maximized);
        // When maximising is asked for, the result is the whole work area; the 800 x 600 target
        // does not show in the final bounds.
        EXPECT_EQ(*api.visible(hwnd), c.left_alone ? (PixelRect{c.x, 0, 1920, 1040}) : a_work);
    }
}

TEST_F(PlaceWindow, MaximisesOnTheTargetScreenThroughTheMiddleOfItsWorkArea) {
    struct Case {
        const char* name;
        bool start_maximized;
        std::vector<int> show_commands;
    };
    // B's work area inset by a tenth on the left and top, four fifths of its size.
    const PixelRect middle_of_b{-1152, -102, 1024, 787};
    // A window already maximised on A has to be restored before it can be carried to B, and that
    // goes without activating it. A normal window needs only the final maximise.
    for (const Case& c : {Case{"maximised on A", true, {win32::sw_show_no_activate, win32::sw_show_maximized}},
                          Case{"normal on A", false, {win32::sw_show_maximized}}}) {
        SCOPED_TRACE(c.name);
        api.windows.clear();
        api.show_window_calls.clear();
        api.add_window(hwnd, bordered({100, 100, 640, 480}));
        if (c.start_maximized) api.show_window(hwnd, win32::sw_show_maximized);
        // Maximising during the set-up was recorded too; without this it would count as a command
        // of place_window.
        api.show_window_calls.clear();

        PixelRect result = place_window(api, hwnd, {-1000, 0, 800, 600}, b_work, true);

        EXPECT_EQ(show_window_commands(), c.show_commands);
        EXPECT_TRUE(window().maximized);
        EXPECT_EQ(result, b_work);
        // Where it sat when it was maximised, so where it restores to.
        EXPECT_EQ(window().restore_outer, outer_of(window(), middle_of_b));
    }
}

// The window is maximised while it sits on B, so it already fills B's work area. Placement must
// then make no call at all, since a needless restore and maximise would leave the same final state
// and only the logs would show it.
TEST_F(PlaceWindow, LeavesAWindowMaximisedOnTheTargetScreenAlone) {
    api.add_window(hwnd, bordered({-1000, 0, 800, 600}));
    api.show_window(hwnd, win32::sw_show_maximized);
    api.show_window_calls.clear();

    PixelRect result = place_window(api, hwnd, {-1000, 0, 800, 600}, b_work, true);

    EXPECT_TRUE(api.show_window_calls.empty());
    EXPECT_TRUE(api.set_window_pos_calls.empty());
    EXPECT_EQ(result, b_work);
}

TEST_F(PlaceWindow, RestoresAMaximisedWindowBeforeMovingItToANormalTarget) {
    api.add_window(hwnd, bordered({-1000, 0, 800, 600}));
    api.show_window(hwnd, win32::sw_show_maximized);
    api.show_window_calls.clear();
    const PixelRect target{300, 200, 1000, 700};

    PixelRect result = place_window(api, hwnd, target, a_work, false);

    EXPECT_EQ(show_window_commands(), std::vector<int>{win32::sw_show_no_activate});
    EXPECT_FALSE(window().maximized);
    // The restored window is still on B and the target is on A, so the move takes the two steps of
    // a change of screen.
    EXPECT_EQ(set_window_pos_flags(), (std::vector<std::uint32_t>{move_only_flags, place_flags}));
    EXPECT_EQ(result, target);
}

// What the user had in front stays in front, and no placed window changes its place in the
// stacking order: a topmost window above them all, the user's window, then two to be placed.
TEST_F(PlaceWindow, KeepsTheForegroundWindowAndTheStackingOrder) {
    constexpr WindowHandle on_top = 0x10, users = 0x20, other = 0x30;
    struct Case {
        const char* name;
        bool start_maximized;
        bool maximized;
        PixelRect target;
        bool raised_late = false;
    };
    const Case cases[] = {
        {"maximised on the other screen", false, true, {-1000, 0, 800, 600}},
        {"maximised moved to the other screen", true, true, {-1000, 0, 800, 600}},
        {"restored to a normal target", true, false, {300, 200, 1000, 700}},
        {"restored and raised a moment later", true, false, {300, 200, 1000, 700}, true},
        {"moved", false, false, {300, 200, 1000, 700}},
        {"the foreground window itself maximised", false, true, {-1000, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api.windows.clear();
        SimWindow top = bordered({0, 0, 200, 100});
        top.ex_style = win32::ws_ex_topmost;
        api.add_window(on_top, top);
        // Comparing with a string_view compares the characters; two plain char pointers would
        // compare addresses. In this case the window to place is also the user's, so it is added
        // ahead of users, directly below the topmost one.
        const bool placed_first = c.name == std::string_view("the foreground window itself maximised");
        if (placed_first) api.add_window(hwnd, bordered({100, 100, 640, 480}));
        api.add_window(users, bordered({50, 50, 400, 300}));
        if (!placed_first) api.add_window(hwnd, bordered({100, 100, 640, 480}));
        api.add_window(other, bordered({150, 150, 640, 480}));
        // Sets the state directly instead of going through show_window, so preparing the case
        // cannot touch the foreground or the stacking order.
        if (c.start_maximized) api.find(hwnd)->maximized = true;
        // Set for every case, not only the late one, because the fake is shared and the setting
        // would otherwise carry over.
        api.raises_restored_late = c.raised_late;
        const WindowHandle foreground = placed_first ? hwnd : users;
        api.foreground = foreground;
        // Taken after all windows are in and before the placement, so the comparison below sees
        // only what place_window changed.
        const std::vector<WindowHandle> order = api.z_order();

        place_window(api, hwnd, c.target, c.maximized ? b_work : a_work, c.maximized);

        EXPECT_EQ(window().maximized, c.maximized);
        EXPECT_EQ(api.foreground, foreground);
        EXPECT_EQ(api.z_order(), order);
    }
}

}  // namespace
}  // namespace brimlet
