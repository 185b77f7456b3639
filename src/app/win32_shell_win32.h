#pragma once
// The Shell the dispatcher drives in the real program: the main window, delayed posts through
// the event loop's proxy and the tray icon.
#include <memory>

#include "app/background_posts.h"
#include "app/event_proxy.h"
#include "app/main_window_win32.h"
#include "app/shell.h"
#include "app/shortcuts_win32.h"
#include "app/tray_icon_win32.h"
#include "win/win32_api.h"

namespace brimlet {

class Win32Shell final : public Shell {
public:
    // `shortcuts` may be null (no shortcut service): the toast's shortcut then never comes.
    // `instance_mutex` is the single-instance lock this process holds; the shell owns it now.
    Win32Shell(HINSTANCE instance, MainWindow& main_window, Shortcuts* shortcuts, std::shared_ptr<EventProxy> proxy,
               DelayedPosts& later, Win32Api& api, void* instance_mutex)
        : instance_(instance),
          main_window_(main_window),
          shortcuts_(shortcuts),
          proxy_(std::move(proxy)),
          later_(later),
          api_(api),
          instance_mutex_(instance_mutex) {}

    void show_main_window() override { main_window_.show(); }
    void hide_main_window() override { main_window_.hide(); }
    bool main_window_visible() override { return main_window_.visible(); }
    bool main_window_active() override { return main_window_.active(); }

    // The tray icon is made with the first menu.
    void set_tray_menu(const TrayMenu& menu) override;
    // Quitting: the icon leaves the notification area.
    void remove_tray_icon();
    void set_toast_shortcut(bool on) override {
        if (shortcuts_) shortcuts_->set_toast_shortcut(on);
    }
    void post_after(std::uint64_t delay_ms, AppEvent event) override;
    void open_url(const std::string& url) override;
    void release_instance() override;
    void take_instance_back() override;
    bool instance_held_elsewhere() override;

private:
    HINSTANCE instance_;
    MainWindow& main_window_;
    Shortcuts* shortcuts_;
    std::shared_ptr<EventProxy> proxy_;
    DelayedPosts& later_;
    Win32Api& api_;
    std::unique_ptr<TrayIcon> tray_;
    void* instance_mutex_ = nullptr;
    bool released_ = false;
};

}  // namespace brimlet
