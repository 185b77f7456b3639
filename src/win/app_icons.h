#pragma once
// App icons as PNG bytes for the pages, and the two ways the program starts something outside
// itself: an application by its executable path, and a web link in the default browser.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "win/png_encode.h"
#include "win/win32_api.h"

namespace brimlet {

// The id that stands for the program itself (the pages use it for its own logo).
inline constexpr std::string_view own_app_icon_id = "app.brimlet.Brimlet";

// Icons by app, for the life of the process: every app is looked up at most once, and a lookup
// that found nothing is remembered as well. One lock covers the whole lookup, extraction included,
// so concurrent requests for icons wait for each other.
class IconCache {
public:
    std::optional<PngBytes> icon_png(Win32Api& api, const std::string& id);

private:
    std::mutex mutex_;
    std::map<std::string, std::optional<PngBytes>> entries_;  // by lower-cased id
};

// The process-wide cache.
IconCache& app_icon_cache();

// The icon of an app (its executable path, or own_app_icon_id): a packaged app's logo, else the
// executable's first icon, else the system's stock application icon.
std::optional<PngBytes> app_icon_png(Win32Api& api, const std::string& id);

// The icon at `index` in the file drawn at 128 x 128 as an RGBA PNG.
std::optional<PngBytes> render_icon_png(Win32Api& api, const std::string& path, int index);

// Starts the executable with no arguments in its own folder, without waiting for it. False only
// when the process could not be created (or the app cannot be started by path at all).
bool launch_app(Win32Api& api, const std::string& exe);

// Opens an http or https address in the default browser; anything else is ignored.
void open_url(Win32Api& api, const std::string& url);

}  // namespace brimlet
