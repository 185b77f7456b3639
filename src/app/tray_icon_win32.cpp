#include "app/tray_icon_win32.h"

#include <shellapi.h>

#include "text/utf16.h"
#include "web/window_class_win32.h"

namespace brimlet {
namespace {

constexpr wchar_t kTrayWindowClass[] = L"BrimletTray";
constexpr UINT kIconId = 1;

NOTIFYICONDATAW icon_data(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = kIconId;
    return data;
}

// Command ids are positions in the menu model, from 1; 0 is "nothing chosen".
HMENU make_popup(const TrayMenu& menu) {
    HMENU popup = CreatePopupMenu();
    if (!popup) return nullptr;
    for (std::size_t i = 0; i < menu.size(); ++i) {
        const TrayMenuItem& item = menu[i];
        if (item.kind == TrayMenuItem::Kind::Separator) {
            AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED);
        if (item.kind == TrayMenuItem::Kind::Check) flags |= item.checked ? MF_CHECKED : MF_UNCHECKED;
        AppendMenuW(popup, flags, i + 1, to_wide(system_menu_text(item.text)).c_str());
    }
    return popup;
}

}  // namespace

std::unique_ptr<TrayIcon> TrayIcon::create(HINSTANCE instance, std::shared_ptr<EventProxy> proxy) {
    // A hidden top-level window rather than a message-only one: the menu needs a window that can
    // be brought to the front, or it would not close when the user clicks elsewhere.
    HWND window = create_window(instance, {.class_name = kTrayWindowClass,
                                           .procedure = window_proc,
                                           .title = L"Brimlet",
                                           .style = WS_POPUP,
                                           .ex_style = WS_EX_TOOLWINDOW});
    if (!window) return nullptr;
    std::unique_ptr<TrayIcon> tray(new TrayIcon(instance, window, std::move(proxy)));
    tray->make_picture(GetDpiForWindow(window));
    tray->taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
    set_window_owner(window, tray.get());
    return tray;
}

TrayIcon::~TrayIcon() {
    remove();
    set_window_owner(window_, nullptr);
    DestroyWindow(window_);
    if (popup_) DestroyMenu(popup_);
}

void TrayIcon::make_picture(UINT dpi) { picture_.reset(program_icon(instance_, small_icon_side(dpi))); }

void TrayIcon::set_menu(const TrayMenu& menu) {
    menu_ = menu;
    // A menu that is open stays as it was until it closes; the next one opened is the fresh one.
    if (popup_ && popup_ != open_) DestroyMenu(popup_);
    popup_ = make_popup(menu_);
    if (!added_ && !removed_) added_ = add();
}

bool TrayIcon::add() {
    NOTIFYICONDATAW data = icon_data(window_);
    data.uFlags = NIF_MESSAGE | NIF_TIP | NIF_SHOWTIP | (picture_.get() ? NIF_ICON : 0);
    data.uCallbackMessage = kTrayCallbackMessage;
    data.hIcon = picture_.get();
    wcscpy_s(data.szTip, L"Brimlet");
    if (!Shell_NotifyIconW(NIM_ADD, &data)) return false;
    // Version 4: the menu is asked for with WM_CONTEXTMENU, with the place to open it.
    data.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconW(NIM_SETVERSION, &data);
    return true;
}

void TrayIcon::remove() {
    removed_ = true;
    if (!added_) return;
    NOTIFYICONDATAW data = icon_data(window_);
    Shell_NotifyIconW(NIM_DELETE, &data);
    added_ = false;
}

void TrayIcon::open_menu(POINT at) {
    if (!popup_ || open_) return;
    const TrayMenu shown = menu_;
    open_ = popup_;
    // Without being in front, the menu would stay open after a click elsewhere.
    SetForegroundWindow(window_);
    UINT chosen = TrackPopupMenuEx(open_, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, window_, nullptr);
    PostMessageW(window_, WM_NULL, 0, 0);
    // Replaced while it was open: nothing refers to it any more.
    if (open_ != popup_) DestroyMenu(open_);
    open_ = nullptr;
    if (chosen >= 1 && chosen <= shown.size()) proxy_->post(MenuChoice{shown[chosen - 1].id});
}

LRESULT CALLBACK TrayIcon::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* tray = window_owner<TrayIcon>(window);
    if (!tray) return DefWindowProcW(window, message, wparam, lparam);
    return tray->handle(message, wparam, lparam);
}

LRESULT TrayIcon::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kTrayCallbackMessage) {
        switch (LOWORD(lparam)) {
            // Enter or Space on the focused icon. Not NIN_SELECT: a click sends that beside
            // WM_LBUTTONUP. Enter may send this twice; opening the main window twice is harmless.
            case NIN_KEYSELECT:
            case WM_LBUTTONUP:
                proxy_->post(TrayClick{});
                break;
            case WM_CONTEXTMENU:
                // Version 4 puts where to open it, in screen coordinates, in wParam.
                open_menu({static_cast<short>(LOWORD(wparam)), static_cast<short>(HIWORD(wparam))});
                break;
        }
        return 0;
    }
    if (message == WM_DPICHANGED) {
        // The notification area's scale changed: the picture at its new size.
        make_picture(LOWORD(wparam));
        if (added_) {
            NOTIFYICONDATAW data = icon_data(window_);
            data.uFlags = NIF_ICON;
            data.hIcon = picture_.get();
            Shell_NotifyIconW(NIM_MODIFY, &data);
        }
        return 0;
    }
    if (message == taskbar_created_ && taskbar_created_ != 0) {
        // A new notification area may be at another scale than the last one.
        make_picture(GetDpiForWindow(window_));
        added_ = false;
        if (!removed_) added_ = add();
        return 0;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace brimlet
