/*
 * Turns the connected screens into a key, picks the stored layout that carries that key, and works
 * out where a saved window goes in pixels. The key is built from uuids alone, so moving or
 * resizing a screen leaves it the same. For placement, resolve_screen chooses the screen and
 * placement_target scales the window's fractions to its work area, calculating in 64 bits and
 * narrowing to 32 only at the end. No state is kept here and the store is only read.
 */
#include "engine/screen_sets.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

namespace brimlet {
namespace {

constexpr std::int64_t kSnapDistance = 9;  // edges closer than this snap

// Halves away from zero, saturating at the limits of int32; not-a-number becomes 0.
std::int64_t round_to_pixel(double value) {
    if (std::isnan(value)) return 0;
    double rounded = std::round(value);
    // The limits are tested while the value is still a double, because casting a double that the
    // integer type cannot hold is undefined. The bounded results also keep the later sums of edges
    // far from 64-bit overflow.
    if (rounded <= double(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (rounded >= double(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(rounded);
}

std::int32_t to_int32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The comparison is strict: with the target at 0, an edge at 8 moves to 0 and an edge at 9 stays.
std::int64_t snap(std::int64_t edge, std::int64_t to) { return std::abs(edge - to) < kSnapDistance ? to : edge; }

}  // namespace

std::string setup_key(const std::vector<Screen>& screens) {
    std::vector<std::string> uuids;
    uuids.reserve(screens.size());
    for (const Screen& s : screens) uuids.push_back(s.uuid);
    // Sorting makes the key independent of the order in which the desktop lists its screens. Equal
    // uuids are kept, so they still count in the key.
    std::sort(uuids.begin(), uuids.end());
    std::string key;
    for (std::size_t i = 0; i < uuids.size(); ++i) {
        if (i > 0) key += '+';
        key += uuids[i];
    }
    return key;
}

std::string current_setup_key(Desktop& desktop) { return setup_key(desktop.list_screens()); }

std::optional<std::string> auto_layout_for_key(const Store& store, const std::string& key) {
    for (const auto& [name, layout] : store.layouts) {
        if (auto_applies(layout) && layout.setupKey == key) return name;
    }
    return std::nullopt;
}

std::optional<std::string> layout_for_screens(const Store& store, const std::string& key) {
    if (auto name = auto_layout_for_key(store, key)) return name;
    // Points at a key inside the store's map, which stays valid because the store is not changed
    // during the search. A layout without savedAt competes as 0.0.
    const std::string* best_name = nullptr;
    double best_saved_at = 0.0;
    for (const auto& [name, layout] : store.layouts) {
        if (layout.setupKey != key) continue;
        double saved_at = layout.savedAt.value_or(0.0);
        // The total order of doubles (-0.0 below +0.0); the later name wins a tie.
        if (!best_name || std::strong_order(saved_at, best_saved_at) >= 0) {
            best_name = &name;
            best_saved_at = saved_at;
        }
    }
    if (!best_name) return std::nullopt;
    return *best_name;
}

std::optional<Screen> resolve_screen(const SavedWindow& window, const std::vector<Screen>& screens) {
    auto by_uuid = std::find_if(screens.begin(), screens.end(), [&](const Screen& s) { return s.uuid == window.screen; });
    if (by_uuid != screens.end()) return *by_uuid;
    // When several screens share the saved name, the first one listed wins.
    auto by_name = std::find_if(screens.begin(), screens.end(), [&](const Screen& s) { return s.name == window.screenName; });
    if (by_name != screens.end()) return *by_name;
    auto primary = std::find_if(screens.begin(), screens.end(), [](const Screen& s) { return s.primary; });
    if (primary != screens.end()) return *primary;
    if (!screens.empty()) return screens.front();
    return std::nullopt;
}

PlacementTarget placement_target(const SavedWindow& window, const std::vector<Screen>& screens) {
    auto screen = resolve_screen(window, screens);
    if (!screen) return {};
    const PixelRect& area = screen->work_area;
    const std::int64_t left = area.x, top = area.y, width = area.w, height = area.h;
    const Unit& u = window.unit;

    std::int64_t x0 = round_to_pixel(u.x * double(width) + double(left));
    std::int64_t y0 = round_to_pixel(u.y * double(height) + double(top));
    std::int64_t w0 = round_to_pixel(double(width) * u.w);
    std::int64_t h0 = round_to_pixel(double(height) * u.h);
    // The far edges are fixed before any snapping, so snapping one edge stretches the window
    // instead of shifting it. With left 0, width 1920, x 0.003 and w 0.5, x0 is 6 and right is
    // 966; x0 then snaps to 0 while right stays, giving a width of 966.
    std::int64_t right = x0 + w0;
    std::int64_t bottom = y0 + h0;

    x0 = snap(x0, left);
    y0 = snap(y0, top);
    right = snap(right, left + width);
    bottom = snap(bottom, top + height);

    // Capping the size first keeps left + width - w from falling below left, which the position
    // limit below relies on. With left 0, width 1000, x0 600 and right 1200, w is 600 and x is
    // pulled back to 400.
    std::int64_t w = std::min(right - x0, width);
    std::int64_t h = std::min(bottom - y0, height);
    // Never left of or above the work area, never past its right or bottom edge onto a neighbour.
    std::int64_t x = x0 < left ? left : std::min(x0, left + width - w);
    std::int64_t y = y0 < top ? top : std::min(y0, top + height - h);
    return {{to_int32(x), to_int32(y), to_int32(w), to_int32(h)}, area};
}

}  // namespace brimlet
