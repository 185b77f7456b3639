// Brimlet.exe's tray icon under the rig: it is in Wine's notification area, its menu applies a
// layout whose name holds menu characters, and "Quit Brimlet" ends the program and its icon.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "arranged_fixture.h"
#include "rig_host.h"
#include "running_brimlet.h"
#include "tray_probe.h"
#include "support/temp_dir.h"

namespace brimlet::testing {
namespace {

using namespace std::chrono_literals;

// Opens the tray menu as the shell does on a right click and presses these keys in it.
bool choose_in_tray_menu(const RunningBrimlet& brimlet, HWND tray, const std::vector<WPARAM>& keys) {
    right_click(tray);
    HWND popup = brimlet.window_of_class(L"#32768", 5s, true);
    if (!popup) return false;
    for (WPARAM key : keys) {
        PostMessageW(popup, WM_KEYDOWN, key, 0);
        PostMessageW(popup, WM_KEYUP, key, 0);
    }
    return true;
}

TEST(ProgramTray, TheIconIsInTheNotificationAreaItsMenuAppliesALayoutAndQuitEndsEverything) {
    auto screens = rig_screens({"1920x1080+0+0*"});
    ASSERT_TRUE(screens && screens->exit_code == 0);
    TempDir profile;
    // "&" underlines in a menu and ":" follows "apply" in the item's id: neither may get in the way.
    auto arranged = ArrangedFixture::make("Tray target", "100,100,640,480", Unit{0.1, 0.3, 0.5, 0.6}, false,
                                          roaming_app_data(profile.path()), "Desk: A&B");
    ASSERT_TRUE(arranged);
    auto brimlet = RunningBrimlet::start({"--login"}, profile.path());
    ASSERT_TRUE(brimlet);
    ASSERT_TRUE(brimlet->wait_until_running());
    HWND tray = brimlet->window_of_class(L"BrimletTray", 5s);
    ASSERT_TRUE(tray);
    // The window is made just before the icon is added.
    EXPECT_TRUE(pump_until([&] { return shell_knows_icon(tray); }, 5s));

    WindowWatch watch(arranged->window);
    // "Open Brimlet", then the one layout.
    ASSERT_TRUE(choose_in_tray_menu(*brimlet, tray, {VK_DOWN, VK_DOWN, VK_RETURN}));
    EXPECT_TRUE(watch.reaches(arranged->target, 5s));
    EXPECT_FALSE(IsWindowVisible(brimlet->main_window()));

    // Up from nothing chosen is the last item, "Quit Brimlet".
    ASSERT_TRUE(choose_in_tray_menu(*brimlet, tray, {VK_UP, VK_RETURN}));
    auto code = brimlet->wait_for_exit(5s);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);
    EXPECT_FALSE(shell_knows_icon(tray));
    EXPECT_FALSE(IsWindow(tray));
    EXPECT_FALSE(FindWindowW(L"BrimletMessages", nullptr));
}

}  // namespace
}  // namespace brimlet::testing
