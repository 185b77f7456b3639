#include "app/win32_shell_win32.h"

#include "win/app_icons.h"

namespace brimlet {

void Win32Shell::set_tray_menu(const TrayMenu& menu) {
    if (!tray_) tray_ = TrayIcon::create(instance_, proxy_);
    if (tray_) tray_->set_menu(menu);
}

void Win32Shell::remove_tray_icon() {
    if (tray_) tray_->remove();
}

void Win32Shell::post_after(std::uint64_t delay_ms, AppEvent event) {
    if (delay_ms == 0) proxy_->post(std::move(event));
    else later_.post_after(std::chrono::milliseconds(delay_ms), std::move(event));
}

void Win32Shell::open_url(const std::string& url) { brimlet::open_url(api_, url); }

}  // namespace brimlet
