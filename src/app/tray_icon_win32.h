#pragma once
// The notification-area icon: its picture, the tooltip "Brimlet", the menu on a right click and
// the left click forwarded. Menu choices and clicks come back through the proxy as events.
#include <windows.h>

#include <memory>

#include "app/event_proxy.h"
#include "app/program_icons_win32.h"
#include "app/tray_menu.h"

namespace brimlet {

// What the notification area sends the icon's window when the user acts on the icon.
inline constexpr UINT kTrayCallbackMessage = WM_APP + 3;

class TrayIcon {
public:
    // The icon's hidden window; nothing when it cannot be made. The icon itself is added to the
    // notification area by the first set_menu.
    static std::unique_ptr<TrayIcon> create(HINSTANCE instance, std::shared_ptr<EventProxy> proxy);
    ~TrayIcon();  // takes the icon out of the notification area
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Shows this menu from now on. Adds the icon while the notification area has refused it.
    void set_menu(const TrayMenu& menu);
    bool in_notification_area() const { return added_; }
    // Quitting: the icon leaves the notification area at once.
    void remove();

private:
    TrayIcon(HINSTANCE instance, HWND window, std::shared_ptr<EventProxy> proxy)
        : instance_(instance), window_(window), proxy_(std::move(proxy)) {}
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    // The picture at the small icon's size for `dpi`; the one it replaces is destroyed.
    void make_picture(UINT dpi);
    bool add();
    void open_menu(POINT at);

    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;
    OwnedIcon picture_;
    std::shared_ptr<EventProxy> proxy_;
    TrayMenu menu_;
    HMENU popup_ = nullptr;  // the menu the next right click opens
    HMENU open_ = nullptr;   // the menu on the screen now, while it is open
    bool added_ = false;
    bool removed_ = false;
    // Sent to every top-level window when the notification area starts again (Explorer
    // restarted): the icon must then be added anew.
    UINT taskbar_created_ = 0;
};

}  // namespace brimlet
