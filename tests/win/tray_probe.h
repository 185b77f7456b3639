#pragma once
// What the tests of the tray icon ask Wine's notification area.
#include <windows.h>
#include <shellapi.h>

#include <vector>

#include "app/tray_icon_win32.h"
#include "running_brimlet.h"

namespace brimlet::testing {

// Whether the notification area holds the icon of this window: it refuses to change an icon it
// does not have.
inline bool shell_knows_icon(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = 1;
    data.uFlags = NIF_TIP;
    wcscpy_s(data.szTip, L"Brimlet");
    return Shell_NotifyIconW(NIM_MODIFY, &data);
}

// What the notification area sends on a right click (NOTIFYICON_VERSION_4): the menu is asked for.
inline void right_click(HWND window) {
    PostMessageW(window, kTrayCallbackMessage, MAKEWPARAM(400, 400), MAKELPARAM(WM_CONTEXTMENU, 1));
}

// Opens the tray menu as the shell does on a right click and presses these keys in it.
inline bool choose_in_tray_menu(const RunningBrimlet& brimlet, HWND tray, const std::vector<WPARAM>& keys) {
    right_click(tray);
    HWND popup = brimlet.window_of_class(L"#32768", std::chrono::seconds(5), true);
    if (!popup) return false;
    for (WPARAM key : keys) {
        PostMessageW(popup, WM_KEYDOWN, key, 0);
        PostMessageW(popup, WM_KEYUP, key, 0);
    }
    return true;
}

}  // namespace brimlet::testing
