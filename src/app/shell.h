#pragma once
// What the dispatcher does to the world outside the engine: the main window, the tray menu and
// posting events later. The Win32 window shell implements it; tests record it.
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_event.h"
#include "app/tray_menu.h"
#include "engine/effect.h"

namespace brimlet {

class Shell {
public:
    virtual ~Shell() = default;

    // Makes the main window visible (restoring it when minimised) and brings it to the front.
    virtual void show_main_window() = 0;
    virtual void hide_main_window() = 0;
    virtual bool main_window_visible() = 0;
    virtual bool main_window_active() = 0;

    // The tray icon shows this menu from now on; the icon is made on the first call (and again
    // on later calls while the notification area refuses it).
    virtual void set_tray_menu(const TrayMenu& menu) = 0;

    // Ctrl+Alt+Shift+Z is registered while `on` (a toast offering Undo or Redo is up) and given
    // back when it is not; a combination another program holds stays with it, silently.
    virtual void set_toast_shortcut(bool on) = 0;

    // Opens an http or https address in the default browser; anything else is ignored.
    virtual void open_url(const std::string& url) = 0;

    // Posts the event through the event-loop proxy once at least `delay_ms` have passed. Safe to
    // call from any thread: the glide thread posts its follow-ups through it.
    virtual void post_after(std::uint64_t delay_ms, AppEvent event) = 0;

    // While an update's new copy starts, this one lets go of the single-instance lock and takes
    // its tray icon out (menus set meanwhile are not shown); it takes both back if the new copy
    // does not come up. Whether another process holds the lock now.
    virtual void release_instance() = 0;
    virtual void take_instance_back() = 0;
    virtual bool instance_held_elsewhere() = 0;
};

}  // namespace brimlet
