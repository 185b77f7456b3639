// The shortcut service in this process under the rig: Ctrl+Alt+Shift+Z is held only while the
// toast's shortcut is asked for, and a press typed on the rig's display arrives as its id.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/shortcuts_win32.h"
#include "rig_host.h"
#include "running_brimlet.h"

namespace brimlet {
namespace {

using namespace std::chrono_literals;
using testing::pump_until;
using testing::run_on_host;

// Whether another window could take Ctrl+Alt+Shift+Z now.
bool combination_free() {
    constexpr int kProbeId = 0x7001;
    if (!RegisterHotKey(nullptr, kProbeId, MOD_CONTROL | MOD_ALT | MOD_SHIFT, 'Z')) return false;
    UnregisterHotKey(nullptr, kProbeId);
    return true;
}

// Types the combination on the rig's display while the test's window has the X focus (Wine hands hot
// keys over only then); returns the shortcut id that arrived, 0 for none.
std::uint32_t type_combination(EventProxy& proxy) {
    auto found = run_on_host("xdotool", {"search", "--name", "^Toast shortcut focus$"});
    if (!found || found->exit_code != 0) return 0;
    std::string xid = found->output.substr(0, found->output.find_first_of("\r\n"));
    if (!run_on_host("xdotool", {"windowfocus", "--sync", xid, "key", "ctrl+alt+shift+z"})) return 0;
    std::uint32_t id = 0;
    pump_until(
        [&] {
            if (auto event = proxy.take())
                if (auto* shortcut = std::get_if<Shortcut>(&std::get<AppEvent>(*event))) id = shortcut->id;
            return id != 0;
        },
        2s);
    return id;
}

TEST(ToastShortcut, TheCombinationIsHeldOnlyWhileAskedForAndAPressArrivesAsItsId) {
    auto proxy = std::make_shared<EventProxy>(nullptr);
    auto shortcuts = Shortcuts::register_shortcuts(GetModuleHandleW(nullptr), proxy);
    ASSERT_TRUE(shortcuts);
    HWND focus = CreateWindowExW(0, L"STATIC", L"Toast shortcut focus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 200,
                                 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(focus);
    pump_until([] { return false; }, 200ms);

    // Not held until a toast with a button is up.
    EXPECT_TRUE(combination_free());
    EXPECT_EQ(type_combination(*proxy), 0u);

    shortcuts->set_toast_shortcut(true);
    EXPECT_FALSE(combination_free());
    EXPECT_EQ(type_combination(*proxy), kShortcutToastAction);

    // Given back when the toast leaves: another program may have it, and a press reaches nobody.
    shortcuts->set_toast_shortcut(false);
    EXPECT_TRUE(combination_free());
    EXPECT_EQ(type_combination(*proxy), 0u);

    // Held by someone else when asked for: silently without it, and it comes once it is free.
    ASSERT_TRUE(RegisterHotKey(nullptr, 0x7002, MOD_CONTROL | MOD_ALT | MOD_SHIFT, 'Z'));
    shortcuts->set_toast_shortcut(true);
    UnregisterHotKey(nullptr, 0x7002);
    EXPECT_TRUE(combination_free());
    shortcuts->set_toast_shortcut(false);
    shortcuts->set_toast_shortcut(true);
    EXPECT_FALSE(combination_free());
    DestroyWindow(focus);
}

}  // namespace
}  // namespace brimlet
