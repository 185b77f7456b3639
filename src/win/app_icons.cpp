#include "win/app_icons.h"

#include "text/unicode_case.h"
#include "win/icon_pixels.h"
#include "win/package_logo.h"
#include "win/window_list.h"

namespace brimlet {
namespace {

constexpr int icon_size_px = 128;

// The folder to start an executable in; empty when the path has no folder part.
std::string folder_of(const std::string& exe) {
    std::size_t separator = exe.find_last_of("\\/");
    if (separator == std::string::npos) return {};
    std::string folder = exe.substr(0, separator);
    // "C:" alone would mean the drive's current folder, not its root.
    if (folder.empty() || folder.back() == ':') folder = exe.substr(0, separator + 1);
    return folder;
}

std::optional<PngBytes> look_up_icon(Win32Api& api, const std::string& path) {
    if (is_in_windows_apps(path)) {
        if (auto logo = package_logo_png(api, path)) return logo;
    }
    if (auto icon = render_icon_png(api, path, 0)) return icon;
    if (auto stock = api.stock_application_icon()) return render_icon_png(api, stock->path, stock->index);
    return std::nullopt;
}

}  // namespace

std::optional<PngBytes> IconCache::icon_png(Win32Api& api, const std::string& id) {
    const std::string path = id == own_app_icon_id ? api.own_executable_path() : id;
    std::lock_guard lock(mutex_);
    std::string key = unicode_lower(path);
    if (auto hit = entries_.find(key); hit != entries_.end()) return hit->second;
    auto icon = look_up_icon(api, path);
    entries_.emplace(std::move(key), icon);
    return icon;
}

IconCache& app_icon_cache() {
    static IconCache cache;
    return cache;
}

std::optional<PngBytes> app_icon_png(Win32Api& api, const std::string& id) {
    return app_icon_cache().icon_png(api, id);
}

std::optional<PngBytes> render_icon_png(Win32Api& api, const std::string& path, int index) {
    auto bgra = api.draw_icon_bgra(path, index, icon_size_px);
    if (!bgra || bgra->size() != static_cast<std::size_t>(icon_size_px) * icon_size_px * 4) return std::nullopt;
    return encode_png_rgba(straight_rgba_from_premultiplied_bgra(*bgra), icon_size_px, icon_size_px);
}

bool launch_app(Win32Api& api, const std::string& exe) {
    // Hosted and packaged apps share or hide their executable; starting it by path does not work.
    if (is_hosted_app(exe)) return false;
    return api.create_process(exe, folder_of(exe));
}

void open_url(Win32Api& api, const std::string& url) {
    if (url.starts_with("https://") || url.starts_with("http://")) api.shell_open(url);
}

}  // namespace brimlet
