#include "app/win32_shell_win32.h"

#include "app/single_instance_win32.h"
#include "win/app_icons.h"

namespace brimlet {

void Win32Shell::set_tray_menu(const TrayMenu& menu) {
    if (released_) return;
    if (!tray_) tray_ = TrayIcon::create(instance_, proxy_);
    if (tray_) tray_->set_menu(menu);
}

void Win32Shell::remove_tray_icon() {
    if (tray_) tray_->remove();
}

void Win32Shell::release_instance() {
    released_ = true;
    tray_.reset();  // out of the notification area, before the new copy adds its own
    release_instance_mutex_win32(instance_mutex_);
    instance_mutex_ = nullptr;
}

void Win32Shell::take_instance_back() {
    released_ = false;
    // The icon comes back with the next menu. Should a third copy hold the lock by now, this
    // one still runs on rather than leave the user without the program.
    if (!instance_mutex_) instance_mutex_ = take_instance_mutex_win32(false);
}

bool Win32Shell::instance_held_elsewhere() { return !instance_mutex_ && instance_mutex_exists_win32(); }

void Win32Shell::post_after(std::uint64_t delay_ms, AppEvent event) {
    if (delay_ms == 0) proxy_->post(std::move(event));
    else later_.post_after(std::chrono::milliseconds(delay_ms), std::move(event));
}

void Win32Shell::open_url(const std::string& url) { brimlet::open_url(api_, url); }

}  // namespace brimlet
