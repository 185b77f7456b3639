#pragma once
// A Desktop for engine and dispatcher tests: the screens and windows are whatever the test sets,
// and what the engine asks of the desktop is recorded.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/desktop.h"
#include "win/unicode_case.h"

namespace brimlet::testing {

struct PlaceCall {
    WindowHandle hwnd = 0;
    PixelRect target;
    PixelRect area;
    bool maximized = false;
    friend bool operator==(const PlaceCall&, const PlaceCall&) = default;
};

class FakeDesktop : public Desktop {
public:
    std::vector<Screen> screens;
    std::map<std::string, std::vector<WindowEntry>> windows_by_exe;
    std::vector<SavedWindow> current;  // what current_windows reports
    std::map<WindowHandle, PixelRect> bounds;  // visible bounds; a handle listed here is a window
    std::set<WindowHandle> zoomed;
    std::set<std::string> existing_files;
    std::set<std::string> launchable;  // launch_app succeeds for these
    std::chrono::system_clock::time_point clock{};  // what wall_clock reports

    // Observations.
    int screen_listings = 0;
    std::vector<PlaceCall> placements;
    std::vector<std::pair<WindowHandle, PixelRect>> bound_changes;
    std::vector<WindowHandle> restored;
    std::vector<WindowHandle> maximized;
    std::vector<std::string> launched;

    std::vector<Screen> list_screens() override {
        ++screen_listings;
        return screens;
    }
    std::vector<WindowEntry> windows_of_exe(const std::string& exe) override {
        auto it = windows_by_exe.find(exe);
        return it == windows_by_exe.end() ? std::vector<WindowEntry>{} : it->second;
    }
    std::vector<SavedWindow> current_windows() override { return current; }

    PixelRect visible_bounds(WindowHandle hwnd) override {
        auto it = bounds.find(hwnd);
        return it == bounds.end() ? PixelRect{} : it->second;
    }
    void set_visible_bounds(WindowHandle hwnd, const PixelRect& target) override {
        bound_changes.emplace_back(hwnd, target);
        bounds[hwnd] = target;
    }
    PixelRect place_window(WindowHandle hwnd, const PixelRect& target, const PixelRect& area,
                           bool is_maximized) override {
        placements.push_back({hwnd, target, area, is_maximized});
        bounds[hwnd] = is_maximized ? area : target;
        return bounds[hwnd];
    }
    bool is_window(WindowHandle hwnd) override { return bounds.contains(hwnd); }
    bool is_zoomed(WindowHandle hwnd) override { return zoomed.contains(hwnd); }
    void restore_window(WindowHandle hwnd) override {
        restored.push_back(hwnd);
        zoomed.erase(hwnd);
    }
    void maximize_window(WindowHandle hwnd) override {
        maximized.push_back(hwnd);
        zoomed.insert(hwnd);
    }

    bool launch_app(const std::string& exe) override {
        launched.push_back(exe);
        return launchable.contains(exe);
    }
    bool file_exists(const std::string& path) override { return existing_files.contains(path); }

    // The real lower-casing: what is tested above it is how the engine uses it.
    std::string unicode_lower(std::string_view text) override { return brimlet::unicode_lower(text); }
    std::chrono::system_clock::time_point wall_clock() override { return clock; }
};

}  // namespace brimlet::testing
