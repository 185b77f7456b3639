// The tray icon in this process under the rig: Wine's notification area takes it, its menu is
// the model's, and a choice or a click comes back through the proxy.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>

#include "app/tray_icon_win32.h"
#include "running_brimlet.h"
#include "tray_probe.h"
#include "text/utf16.h"

namespace brimlet {
namespace {

using namespace std::chrono_literals;
using testing::pump_until;
using testing::right_click;
using testing::shell_knows_icon;

struct MenuEntry {
    std::string text;
    UINT state = 0;
};

// Waits for this process's popup menu, reads it, then presses the keys. Runs beside the
// thread that tracks the menu.
struct MenuDriver {
    std::vector<WPARAM> keys;
    std::chrono::milliseconds wait_before_keys{0};
    std::vector<MenuEntry> seen;
    std::atomic<bool> done = false;

    void run() {
        HWND popup = nullptr;
        for (int i = 0; i < 500 && !popup; ++i) {
            popup = FindWindowW(L"#32768", nullptr);
            if (!popup) std::this_thread::sleep_for(10ms);
        }
        if (popup) {
            auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
            for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
                wchar_t text[256] = L"";
                GetMenuStringW(menu, i, text, 256, MF_BYPOSITION);
                seen.push_back({from_wide(text), GetMenuState(menu, i, MF_BYPOSITION)});
            }
            std::this_thread::sleep_for(wait_before_keys);
            for (WPARAM key : keys) {
                PostMessageW(popup, WM_KEYDOWN, key, 0);
                PostMessageW(popup, WM_KEYUP, key, 0);
            }
        }
        done = true;
    }
};

class TrayIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        tray = TrayIcon::create(GetModuleHandleW(nullptr), proxy);
        ASSERT_TRUE(tray);
        window = FindWindowW(L"BrimletTray", nullptr);
        ASSERT_TRUE(window);
    }
    std::optional<AppEvent> next_event() {
        std::optional<AppEvent> event;
        pump_until(
            [&] {
                if (auto e = proxy->take()) event = std::get<AppEvent>(*e);
                return event.has_value();
            },
            5s);
        return event;
    }
    // Opens the menu as the shell does on a right click, with `driver` pressing keys in it;
    // returns what arrived once the menu has closed.
    std::optional<AppEvent> choose(MenuDriver& driver) {
        std::thread helper([&] { driver.run(); });
        right_click(window);
        pump_until([&] { return driver.done.load(); }, 10s);
        helper.join();
        pump_until([] { return !IsWindowVisible(FindWindowW(L"#32768", nullptr)); }, 5s);
        auto event = proxy->take();
        if (!event) return std::nullopt;
        return std::get<AppEvent>(*event);
    }

    std::shared_ptr<EventProxy> proxy = std::make_shared<EventProxy>(nullptr);
    std::unique_ptr<TrayIcon> tray;
    HWND window = nullptr;
};

const TrayMenu kMenu = {
    {TrayMenuItem::Kind::Item, "open", "Open Brimlet    Ctrl+Alt+Shift+M"},
    {TrayMenuItem::Kind::Separator, "", ""},
    {TrayMenuItem::Kind::Item, "none", "No layouts saved yet", false},
    {TrayMenuItem::Kind::Check, "apply:Work: A&B", "Work: A&B", true, true},
    {TrayMenuItem::Kind::Check, "login", "Start at Login", true, false},
    {TrayMenuItem::Kind::Item, "quit", "Quit Brimlet"},
};

TEST_F(TrayIconTest, TheNotificationAreaTakesTheIconWithItsFirstMenuAndLosesItOnRemove) {
    EXPECT_FALSE(shell_knows_icon(window));
    tray->set_menu(kMenu);
    EXPECT_TRUE(tray->in_notification_area());
    EXPECT_TRUE(shell_knows_icon(window));
    tray->set_menu(kMenu);  // a rebuild keeps the one icon
    EXPECT_TRUE(shell_knows_icon(window));
    tray->remove();
    EXPECT_FALSE(shell_knows_icon(window));
    tray->set_menu(kMenu);  // after quitting nothing comes back
    EXPECT_FALSE(shell_knows_icon(window));
}

TEST_F(TrayIconTest, TheMenuShowsTheModelAndAChoiceArrivesAsItsId) {
    tray->set_menu(kMenu);
    MenuDriver driver;
    // The first press selects "open", the next ones pass the separator and the disabled note.
    driver.keys = {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN};
    std::optional<AppEvent> event = choose(driver);

    ASSERT_EQ(driver.seen.size(), kMenu.size());
    EXPECT_EQ(driver.seen[0].text, "Open Brimlet    Ctrl+Alt+Shift+M");
    EXPECT_TRUE(driver.seen[1].state & MF_SEPARATOR);
    EXPECT_TRUE(driver.seen[2].state & MF_GRAYED);
    EXPECT_EQ(driver.seen[3].text, "Work: A&&B");  // shown as "Work: A&B"
    EXPECT_TRUE(driver.seen[3].state & MF_CHECKED);
    EXPECT_FALSE(driver.seen[4].state & MF_CHECKED);
    ASSERT_TRUE(event);
    ASSERT_TRUE(std::holds_alternative<MenuChoice>(*event));
    EXPECT_EQ(std::get<MenuChoice>(*event).id, "apply:Work: A&B");
}

TEST_F(TrayIconTest, AMenuClosedWithoutAChoiceSendsNothingAndALeftClickIsForwarded) {
    tray->set_menu(kMenu);
    MenuDriver driver;
    driver.keys = {VK_ESCAPE};
    EXPECT_FALSE(choose(driver));

    // A click as the version-4 shell sends it: the press, the release and a selection.
    PostMessageW(window, kTrayCallbackMessage, MAKEWPARAM(300, 300), MAKELPARAM(WM_LBUTTONDOWN, 1));
    PostMessageW(window, kTrayCallbackMessage, MAKEWPARAM(300, 300), MAKELPARAM(WM_LBUTTONUP, 1));
    PostMessageW(window, kTrayCallbackMessage, MAKEWPARAM(300, 300), MAKELPARAM(NIN_SELECT, 1));
    std::optional<AppEvent> event = next_event();
    ASSERT_TRUE(event);
    EXPECT_TRUE(std::holds_alternative<TrayClick>(*event));
    pump_until([] { return false; }, 200ms);
    EXPECT_FALSE(proxy->take());  // one click, one event: neither the press nor the selection is another
}

// Enter or Space on the icon focused with the keyboard; Enter can send it twice.
TEST_F(TrayIconTest, AKeyboardSelectionIsForwardedAsAClick) {
    tray->set_menu(kMenu);
    for (int i = 0; i < 2; ++i) {
        PostMessageW(window, kTrayCallbackMessage, MAKEWPARAM(300, 300), MAKELPARAM(NIN_KEYSELECT, 1));
        std::optional<AppEvent> event = next_event();
        ASSERT_TRUE(event);
        EXPECT_TRUE(std::holds_alternative<TrayClick>(*event));
    }
    pump_until([] { return false; }, 200ms);
    EXPECT_FALSE(proxy->take());
}

// Rebuilt twice while its menu is open (the loop handles events meanwhile): the open menu stays as
// it was shown and the choice is the shown item's.
TEST_F(TrayIconTest, AMenuReplacedWhileOpenKeepsTheShownItems) {
    tray->set_menu(kMenu);
    static TrayIcon* rebuilt;
    rebuilt = tray.get();
    UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        TrayMenu other = {{TrayMenuItem::Kind::Item, "quit", "Quit Brimlet"}};
        rebuilt->set_menu(other);
        rebuilt->set_menu(other);
    });
    ASSERT_TRUE(timer);
    MenuDriver driver;
    driver.wait_before_keys = 400ms;
    driver.keys = {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN};
    std::optional<AppEvent> event = choose(driver);
    ASSERT_TRUE(event);
    EXPECT_EQ(std::get<MenuChoice>(*event).id, "apply:Work: A&B");

    // The next menu is the new one.
    MenuDriver next;
    next.keys = {VK_DOWN, VK_RETURN};
    event = choose(next);
    ASSERT_EQ(next.seen.size(), 1u);
    ASSERT_TRUE(event);
    EXPECT_EQ(std::get<MenuChoice>(*event).id, "quit");
}

}  // namespace
}  // namespace brimlet
