/*
 * Runs Win32Desktop against a fake system API and checks its window primitives from two sides: the
 * system calls the fake recorded, and the state the desktop then reads back. SetUp gives both
 * tests the same window on one screen. In the second test the steps build on each other, as the
 * restore is judged by the window coming back from the maximised state to its first bounds.
 */
#include "win/win32_desktop.h"

#include <gtest/gtest.h>

#include "support/fake_win32.h"

namespace brimlet {
namespace {

using testing::FakeWin32;
using testing::SimWindow;

constexpr WindowHandle kWindow = 10;

// The Desktop port's window primitives, each through the one system call it stands for, on a
// window with a 7-pixel invisible border on the sides and bottom.
class Win32DesktopPrimitives : public ::testing::Test {
protected:
    void SetUp() override {
        api.monitor_list = {{1, "\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}};
        SimWindow w;
        // Less the border this is 93 + 7 = 100 across, 814 - 14 = 800 wide and 607 - 7 = 600 high,
        // the bounds expected after the restore.
        w.outer = {93, 100, 814, 607};
        w.border = {7, 0, 7, 7};
        w.title = "Notes";
        api.add_window(kWindow, w);
    }
    const SimWindow& window() { return api.windows.front().second; }

    FakeWin32 api;
    // Built from api, so it has to stay declared after it: members are constructed in declaration
    // order.
    Win32Desktop desktop{api};
};

TEST_F(Win32DesktopPrimitives, SetVisibleBoundsPutsTheVisiblePartExactlyOnTheTarget) {
    desktop.set_visible_bounds(kWindow, {1000, 50, 640, 480});
    EXPECT_EQ(desktop.visible_bounds(kWindow), (PixelRect{1000, 50, 640, 480}));
    EXPECT_EQ(window().outer, (PixelRect{993, 50, 654, 487})) << "the invisible border lies outside the target";
    EXPECT_TRUE(api.show_window_calls.empty());
}

TEST_F(Win32DesktopPrimitives, MaximizeShowsTheWindowMaximisedAndRestoreShowsItRestored) {
    desktop.maximize_window(kWindow);
    ASSERT_EQ(api.show_window_calls, (std::vector<std::pair<WindowHandle, int>>{{kWindow, 3}}));  // SW_SHOWMAXIMIZED
    EXPECT_TRUE(desktop.is_zoomed(kWindow));
    EXPECT_EQ(desktop.visible_bounds(kWindow), (PixelRect{0, 0, 1920, 1040}));

    desktop.restore_window(kWindow);
    ASSERT_EQ(api.show_window_calls.size(), 2u);
    EXPECT_EQ(api.show_window_calls[1], (std::pair<WindowHandle, int>{kWindow, 4}));  // SW_SHOWNOACTIVATE
    EXPECT_FALSE(desktop.is_zoomed(kWindow));
    EXPECT_EQ(desktop.visible_bounds(kWindow), (PixelRect{100, 100, 800, 600}));
    EXPECT_TRUE(api.set_window_pos_calls.empty()) << "neither moves the window itself";
}

}  // namespace
}  // namespace brimlet
