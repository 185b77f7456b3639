#pragma once
// A Desktop for engine and dispatcher tests: the screens and windows are whatever the test sets,
// and what the engine asks of the desktop is recorded.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/desktop.h"
#include "text/unicode_case.h"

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
    std::set<WindowHandle> hung;  // calls that send these a message would wait
    std::map<WindowHandle, std::uint32_t> processes;  // window_process; 0 for any other
    std::map<WindowHandle, std::uint32_t> threads;    // window_thread; 0 for any other
    std::set<std::string> hosted;  // is_hosted_app
    std::set<std::string> existing_files;
    std::set<std::string> launchable;  // launch_app succeeds for these
    std::chrono::system_clock::time_point clock{};  // what wall_clock reports
    std::chrono::steady_clock::time_point now{};    // what monotonic_clock reports
    bool animations = true;                         // client_area_animations
    // Asynchronous moves these windows have not carried out yet: asked for, but not taken.
    std::set<WindowHandle> busy;
    std::set<WindowHandle> refused;  // the system refuses their moves
    std::map<WindowHandle, FrameOffset> offsets;  // frame_offset; none for any other
    std::function<void(WindowHandle)> on_request;  // after each request_visible_bounds

    // Observations.
    int screen_listings = 0;
    int window_listings = 0;  // windows_of_exe and list_windows
    std::vector<PlaceCall> placements;
    std::vector<std::pair<WindowHandle, PixelRect>> bound_changes;
    std::vector<WindowHandle> restored;
    std::vector<WindowHandle> maximized;
    std::vector<std::string> launched;
    std::vector<std::pair<WindowHandle, PixelRect>> requests;  // request_visible_bounds
    std::vector<FrameOffset> request_offsets;                  // the offset each came with
    int offset_reads = 0;
    int bounds_reads = 0;  // visible_bounds
    int waits_on_hung = 0;  // calls that would have waited on a hung window
    // Every change to a window, in order: "bounds H x,y,w,h", "place H x,y,w,h", "place H max",
    // "restore H", "maximize H".
    std::vector<std::string> actions;

    std::vector<Screen> list_screens() override {
        ++screen_listings;
        return screens;
    }
    std::vector<WindowEntry> windows_of_exe(const std::string& exe) override {
        ++window_listings;
        auto it = windows_by_exe.find(exe);
        return it == windows_by_exe.end() ? std::vector<WindowEntry>{} : it->second;
    }
    // The windows of every executable, each entry naming the executable it is listed under.
    std::vector<WindowEntry> list_windows() override {
        ++window_listings;
        std::vector<WindowEntry> all;
        for (const auto& [exe, entries] : windows_by_exe)
            for (WindowEntry e : entries) {
                e.exe = exe;
                all.push_back(std::move(e));
            }
        return all;
    }
    std::vector<SavedWindow> current_windows() override { return current; }

    PixelRect visible_bounds(WindowHandle hwnd) override {
        ++bounds_reads;
        auto it = bounds.find(hwnd);
        return it == bounds.end() ? PixelRect{} : it->second;
    }
    void set_visible_bounds(WindowHandle hwnd, const PixelRect& target) override {
        note_wait(hwnd);
        actions.push_back("bounds " + std::to_string(hwnd) + " " + text(target));
        bound_changes.emplace_back(hwnd, target);
        bounds[hwnd] = target;
    }
    std::optional<FrameOffset> frame_offset(WindowHandle hwnd) override {
        ++offset_reads;
        if (!bounds.contains(hwnd)) return std::nullopt;
        auto it = offsets.find(hwnd);
        return it == offsets.end() ? FrameOffset{} : it->second;
    }
    PixelRect visible_bounds_by(WindowHandle hwnd, const FrameOffset&) override { return visible_bounds(hwnd); }
    // Every move asked, also of a window that is gone (the move then fails).
    MoveAsked request_visible_bounds(WindowHandle hwnd, const PixelRect& target, const FrameOffset& offset) override {
        requests.emplace_back(hwnd, target);
        request_offsets.push_back(offset);
        if (!bounds.contains(hwnd)) return MoveAsked::gone;
        if (refused.contains(hwnd)) return MoveAsked::refused;
        if (!busy.contains(hwnd)) bounds[hwnd] = target;
        if (on_request) on_request(hwnd);
        return MoveAsked::asked;
    }
    PixelRect place_window(WindowHandle hwnd, const PixelRect& target, const PixelRect& area,
                           bool is_maximized) override {
        note_wait(hwnd);
        actions.push_back("place " + std::to_string(hwnd) + " " + (is_maximized ? "max" : text(target)));
        placements.push_back({hwnd, target, area, is_maximized});
        bounds[hwnd] = is_maximized ? area : target;
        if (is_maximized) zoomed.insert(hwnd);
        else zoomed.erase(hwnd);
        return bounds[hwnd];
    }
    bool is_window(WindowHandle hwnd) override { return bounds.contains(hwnd); }
    bool is_zoomed(WindowHandle hwnd) override { return zoomed.contains(hwnd); }
    void restore_window(WindowHandle hwnd) override {
        note_wait(hwnd);
        actions.push_back("restore " + std::to_string(hwnd));
        restored.push_back(hwnd);
        zoomed.erase(hwnd);
    }
    void maximize_window(WindowHandle hwnd) override {
        note_wait(hwnd);
        actions.push_back("maximize " + std::to_string(hwnd));
        maximized.push_back(hwnd);
        zoomed.insert(hwnd);
    }

    bool launch_app(const std::string& exe) override {
        launched.push_back(exe);
        return launchable.contains(exe);
    }
    bool is_hung(WindowHandle hwnd) override { return hung.contains(hwnd); }
    std::uint32_t window_process(WindowHandle hwnd) override {
        auto it = processes.find(hwnd);
        return it == processes.end() ? 0 : it->second;
    }
    std::uint32_t window_thread(WindowHandle hwnd) override {
        auto it = threads.find(hwnd);
        return it == threads.end() ? 0 : it->second;
    }
    bool file_exists(const std::string& path) override { return existing_files.contains(path); }
    bool is_hosted_app(const std::string& exe) override { return hosted.contains(exe); }
    bool client_area_animations() override { return animations; }

    // The real lower-casing: what is tested above it is how the engine uses it.
    std::string unicode_lower(std::string_view text) override { return brimlet::unicode_lower(text); }
    std::chrono::system_clock::time_point wall_clock() override { return clock; }
    std::chrono::steady_clock::time_point monotonic_clock() override { return now; }

    static std::string text(const PixelRect& r) {
        return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h);
    }

private:
    void note_wait(WindowHandle hwnd) {
        if (hung.contains(hwnd)) ++waits_on_hung;
    }
};

}  // namespace brimlet::testing
