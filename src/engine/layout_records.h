#pragma once
// The records of the layouts file. Field names are the file's keys and keep the file's order.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brimlet {

struct RectInfo {
    double x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const RectInfo&, const RectInfo&) = default;
};

// A rectangle in fractions of a screen's work area.
struct Unit {
    double x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Unit&, const Unit&) = default;
};

struct ScreenInfo {
    std::string uuid;
    std::string name;
    std::optional<RectInfo> frame;
    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

struct SavedWindow {
    std::string app;       // display name for people
    std::string bundleID;  // full executable path: the application's identity
    std::string title;
    std::string screen;      // uuid of the screen it was on
    std::string screenName;  // that screen's name, for when the uuid no longer matches
    Unit unit;
    std::optional<bool> launch;     // "Open if closed"; absent counts as on
    std::optional<bool> maximized;  // absent counts as normal
    friend bool operator==(const SavedWindow&, const SavedWindow&) = default;
};

struct Layout {
    std::string setupKey;
    std::vector<ScreenInfo> screens;
    std::optional<bool> autoApply;
    std::optional<double> savedAt;  // seconds since 1970-01-01 UTC
    std::vector<SavedWindow> windows;
    friend bool operator==(const Layout&, const Layout&) = default;
};

// Keyed by layout name. std::string orders by unsigned bytes, which is the order every listing uses.
struct Store {
    std::map<std::string, Layout> layouts;
    friend bool operator==(const Store&, const Store&) = default;
};

inline bool opens_if_closed(const SavedWindow& w) { return w.launch.value_or(true); }
inline bool auto_applies(const Layout& l) { return l.autoApply.value_or(false); }

}  // namespace brimlet
