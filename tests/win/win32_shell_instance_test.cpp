// The program's shell under the rig when an update hands over to the new copy: released, its
// tray icon leaves the notification area and the instance lock is free for the new copy; taken
// back, the lock is this process's again and the next menu brings the icon back.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "app/background_posts.h"
#include "app/main_window_win32.h"
#include "app/single_instance_win32.h"
#include "app/win32_shell_win32.h"
#include "running_brimlet.h"
#include "tray_probe.h"
#include "win/win32_api_impl.h"

namespace brimlet {
namespace {

using namespace std::chrono_literals;
using testing::shell_knows_icon;

// This process's tray window, if it has one.
HWND own_tray_window() {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"BrimletTray", nullptr); w;
         w = FindWindowExW(nullptr, w, L"BrimletTray", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId()) return w;
    }
    return nullptr;
}

// Whether another process could take the lock now: a thread of this process stands in for it.
bool another_copy_could_take_the_lock() {
    bool taken = false;
    std::thread([&] {
        void* lock = take_instance_mutex_win32(false);
        taken = lock != nullptr;
        release_instance_mutex_win32(lock);
    }).join();
    return taken;
}

TEST(WinShellInstance, ReleasedTheIconAndLockGoAndTakenBackBothReturn) {
    void* lock = take_instance_mutex_win32(false);
    ASSERT_TRUE(lock) << "another copy holds the instance lock";
    auto proxy = std::make_shared<EventProxy>([] {});
    auto main_window = MainWindow::create(GetModuleHandleW(nullptr), proxy);
    ASSERT_TRUE(main_window);
    DelayedPosts later(proxy);
    Win32ApiImpl api;
    Win32Shell shell(GetModuleHandleW(nullptr), *main_window, nullptr, proxy, later, api, lock);
    // The lock goes with the test, whatever it asserts: the update tests after it take it too.
    struct LetGo {
        Win32Shell& shell;
        ~LetGo() { shell.release_instance(); }
    } let_go{shell};
    const TrayMenu menu = {{.id = "open", .text = "Open Brimlet"}, {.id = "quit", .text = "Quit Brimlet"}};

    shell.set_tray_menu(menu);
    HWND tray = own_tray_window();
    ASSERT_TRUE(tray);
    EXPECT_TRUE(shell_knows_icon(tray));
    EXPECT_FALSE(another_copy_could_take_the_lock());
    EXPECT_FALSE(shell.instance_held_elsewhere());

    shell.release_instance();
    EXPECT_FALSE(shell_knows_icon(tray));
    EXPECT_FALSE(own_tray_window());
    EXPECT_FALSE(instance_mutex_exists_win32());
    EXPECT_TRUE(another_copy_could_take_the_lock());
    shell.set_tray_menu(menu);  // a menu rebuilt meanwhile brings no icon back
    EXPECT_FALSE(own_tray_window());

    shell.take_instance_back();
    EXPECT_TRUE(instance_mutex_exists_win32());
    EXPECT_FALSE(another_copy_could_take_the_lock());
    EXPECT_FALSE(shell.instance_held_elsewhere());
    shell.set_tray_menu(menu);
    tray = own_tray_window();
    ASSERT_TRUE(tray);
    EXPECT_TRUE(shell_knows_icon(tray));
}

}  // namespace
}  // namespace brimlet
