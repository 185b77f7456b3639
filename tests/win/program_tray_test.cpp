// Brimlet.exe's tray icon under the rig: it is in Wine's notification area, its menu applies a
// layout whose name holds menu characters, and "Quit Brimlet" ends the program and its icon.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "arranged_fixture.h"
#include "rig_host.h"
#include "running_brimlet.h"
#include "tray_probe.h"
#include "support/temp_dir.h"

namespace brimlet::testing {
namespace {

using namespace std::chrono_literals;

TEST(ProgramTray, TheIconIsInTheNotificationAreaItsMenuAppliesALayoutAndQuitEndsEverything) {
    auto screens = rig_screens({"1920x1080+0+0*"});
    ASSERT_TRUE(screens && screens->exit_code == 0);
    // "&" underlines in a menu and ":" follows "apply" in the item's id: neither may get in the
    // way. A name of a megabyte, as pasted into the name field, leaves the menu working too.
    for (const std::string name : {std::string("Desk: A&B"), std::string(1 << 20, 'M')}) {
        SCOPED_TRACE(name.size());
        TempDir profile;
        auto arranged = ArrangedFixture::make("Tray target", "100,100,640,480", Unit{0.1, 0.3, 0.5, 0.6}, false,
                                              roaming_app_data(profile.path()), name);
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
        auto asked = std::chrono::steady_clock::now();
        ASSERT_TRUE(choose_in_tray_menu(*brimlet, tray, {VK_DOWN, VK_DOWN, VK_RETURN}));
        std::printf("menu of a %zu-byte name open after %lld ms\n", name.size(),
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - asked).count()));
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
}

// What the notification area sends the icon's window; the rig's shell cannot focus the icon, so
// the test sends Enter on it (after Win+B and the arrows) as the shell would.
void tray_says(HWND tray, UINT what) {
    PostMessageW(tray, kTrayCallbackMessage, MAKEWPARAM(300, 300), MAKELPARAM(what, 1));
}

TEST(ProgramTray, EnterOnTheIconOpensTheMainWindowTwiceHarmlesslyAndAClickStillOpensIt) {
    auto screens = rig_screens({"1920x1080+0+0*"});
    ASSERT_TRUE(screens && screens->exit_code == 0);
    TempDir profile;
    auto brimlet = RunningBrimlet::start({"--login"}, profile.path());
    ASSERT_TRUE(brimlet);
    ASSERT_TRUE(brimlet->wait_until_running());
    HWND tray = brimlet->window_of_class(L"BrimletTray", 5s);
    ASSERT_TRUE(tray);
    ASSERT_TRUE(pump_until([&] { return shell_knows_icon(tray); }, 5s));
    HWND main = brimlet->main_window();
    ASSERT_TRUE(main);
    ASSERT_FALSE(IsWindowVisible(main));

    // Enter sends the keyboard's selection twice: the window opens and stays open.
    tray_says(tray, NIN_KEYSELECT);
    tray_says(tray, NIN_KEYSELECT);
    EXPECT_TRUE(pump_until([&] { return IsWindowVisible(main); }, 5s));
    pump_until([] { return false; }, 500ms);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_FALSE(IsIconic(main));
    EXPECT_FALSE(brimlet->wait_for_exit(0ms));
    EXPECT_EQ(brimlet->main_window(), main);

    // Closed (hidden), then clicked as the version-4 shell sends a click: open again.
    PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(pump_until([&] { return !IsWindowVisible(main); }, 5s));
    tray_says(tray, WM_LBUTTONDOWN);
    tray_says(tray, WM_LBUTTONUP);
    tray_says(tray, NIN_SELECT);
    EXPECT_TRUE(pump_until([&] { return IsWindowVisible(main); }, 5s));
    pump_until([] { return false; }, 500ms);
    EXPECT_TRUE(IsWindowVisible(main));
}

}  // namespace
}  // namespace brimlet::testing
