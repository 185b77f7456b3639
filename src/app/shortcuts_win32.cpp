#include "app/shortcuts_win32.h"

#include <cstdint>
#include <iterator>

#include "web/window_class_win32.h"

namespace brimlet {
namespace {

constexpr wchar_t kShortcutWindowClass[] = L"BrimletShortcuts";
constexpr UINT kModifiers = MOD_CONTROL | MOD_ALT | MOD_SHIFT | MOD_NOREPEAT;
constexpr UINT kReleaseCheckMs = 50;  // only while a shortcut's key is held

struct ShortcutKey {
    UINT virtual_key;
    std::uint32_t program_id;
};

// The first three in registration order, then the toast's. RegisterHotKey wants ids below
// 0xC000, so the system is given the position in this table and a press is told by the
// program's own id.
constexpr ShortcutKey kShortcutKeys[] = {
    {'L', kShortcutApplyForScreens},
    {'M', kShortcutOpen},
    {'S', kShortcutSave},
    {'Z', kShortcutToastAction},
};
constexpr int kAlwaysRegistered = 3;
constexpr int kToastShortcut = 3;
static_assert(std::size(kShortcutKeys) == 4, "one held flag per shortcut in shortcuts_win32.h");

}  // namespace

std::unique_ptr<Shortcuts> Shortcuts::register_shortcuts(HINSTANCE instance, std::shared_ptr<EventProxy> proxy) {
    HWND window =
        create_window(instance, {.class_name = kShortcutWindowClass, .procedure = window_proc, .parent = HWND_MESSAGE});
    if (!window) return nullptr;
    std::unique_ptr<Shortcuts> shortcuts(new Shortcuts(window, std::move(proxy)));
    set_window_owner(window, shortcuts.get());
    for (int i = 0; i < kAlwaysRegistered; ++i) RegisterHotKey(window, i + 1, kModifiers, kShortcutKeys[i].virtual_key);
    return shortcuts;
}

void Shortcuts::set_toast_shortcut(bool on) {
    if (on) RegisterHotKey(window_, kToastShortcut + 1, kModifiers, kShortcutKeys[kToastShortcut].virtual_key);
    else UnregisterHotKey(window_, kToastShortcut + 1);
}

Shortcuts::~Shortcuts() {
    for (int i = 0; i < static_cast<int>(std::size(kShortcutKeys)); ++i) {
        UnregisterHotKey(window_, i + 1);
        KillTimer(window_, static_cast<UINT_PTR>(i + 1));
    }
    set_window_owner(window_, nullptr);
    DestroyWindow(window_);
}

LRESULT CALLBACK Shortcuts::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* shortcuts = window_owner<Shortcuts>(window);
    if (!shortcuts) return DefWindowProcW(window, message, wparam, lparam);
    // Ids the system sends of its own (IDHOT_SNAPDESKTOP, ...) are negative and fall outside.
    const std::size_t index = static_cast<std::size_t>(wparam) - 1;
    if (message == WM_HOTKEY) {
        if (index < std::size(kShortcutKeys)) shortcuts->pressed(index);
        return 0;
    }
    if (message == WM_TIMER) {
        if (index < std::size(kShortcutKeys)) shortcuts->check_released(index);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// MOD_NOREPEAT keeps a held combination from repeating where the system honours it; where it
// does not (keyboard repeat that arrives as fresh presses, as under X), a press while the key
// is still held from the last one is not another press either.
void Shortcuts::pressed(std::size_t index) {
    if (held_[index]) return;
    held_[index] = true;
    SetTimer(window_, index + 1, kReleaseCheckMs, nullptr);
    proxy_->post(Shortcut{kShortcutKeys[index].program_id});
}

void Shortcuts::check_released(std::size_t index) {
    if (GetAsyncKeyState(static_cast<int>(kShortcutKeys[index].virtual_key)) & 0x8000) return;
    held_[index] = false;
    KillTimer(window_, index + 1);
}

}  // namespace brimlet
