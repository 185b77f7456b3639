// current_windows: the listed windows shaped as layout records against the current screens.
#include <cmath>
#include <cstdint>
#include <utility>

#include "win/app_display_name.h"
#include "win/screens.h"
#include "win/window_filter.h"
#include "win/window_list.h"

namespace brimlet {
namespace {

// Largest overlap with the full frame; on equal areas the later screen wins, so a window that
// touches no screen goes to the last one.
const Screen& screen_of(const PixelRect& bounds, const std::vector<Screen>& screens) {
    const Screen* best = &screens.front();
    std::int64_t best_area = -1;
    for (const Screen& s : screens) {
        std::int64_t area = overlap_area(bounds, s.frame);
        if (area >= best_area) {
            best_area = area;
            best = &s;
        }
    }
    return *best;
}

// Four decimals, halves away from zero.
double round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// Offset and extent along one axis of the work area. An axis with no length (a screen that
// reports an empty work area) cannot measure the window: it is stored as filling that axis,
// which keeps the unit finite and inside 0..1.
std::pair<double, double> along(std::int32_t start, std::int32_t length, std::int32_t area_start, std::int32_t area_length) {
    if (area_length <= 0) return {0.0, 1.0};
    double a = area_length;
    return {round4((double(start) - area_start) / a), round4(length / a)};
}

Unit unit_in(const PixelRect& bounds, const PixelRect& work) {
    auto [x, w] = along(bounds.x, bounds.w, work.x, work.w);
    auto [y, h] = along(bounds.y, bounds.h, work.y, work.h);
    return {x, y, w, h};
}

}  // namespace

std::vector<SavedWindow> current_windows(Win32Api& api) {
    std::vector<Screen> screens = list_screens(api);
    if (screens.empty()) return {};
    std::vector<ListedWindow> listed = filter_windows(api);
    DisplayNames display_names(api);
    std::vector<SavedWindow> out;
    out.reserve(listed.size());
    for (ListedWindow& w : listed) {
        const WindowEntry& e = w.entry;
        bool maximized = api.is_zoomed(e.hwnd);
        const Screen& screen = screen_of(w.bounds, screens);
        SavedWindow saved;
        saved.app = display_names.of(e.exe, e.title);
        saved.bundleID = e.exe;
        saved.title = e.title;
        saved.screen = screen.uuid;
        saved.screenName = screen.name;
        saved.unit = maximized ? Unit{0, 0, 1, 1} : unit_in(w.bounds, screen.work_area);
        // Hosted and packaged apps cannot be started by path.
        if (is_hosted_app(e.exe)) saved.launch = false;
        if (maximized) saved.maximized = true;
        out.push_back(std::move(saved));
    }
    return out;
}

}  // namespace brimlet
