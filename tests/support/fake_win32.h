#pragma once
// A simulated desktop behind Win32Api: windows with outer rectangles and invisible borders,
// monitors with work areas, processes, files, version resources and icons. Tests build the
// desktop they need by filling the public members.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win/win32_api.h"

namespace brimlet::testing {

// How far the visible bounds lie inside the outer rectangle on each side.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct SimWindow {
    PixelRect outer;             // what GetWindowRect reports
    Insets border;               // invisible resize border
    bool frame_bounds_available = true;  // DWMWA_EXTENDED_FRAME_BOUNDS succeeds
    int min_visible_w = 0;       // sizes the application refuses to go below
    int min_visible_h = 0;
    int ignored_sizings = 0;     // sizing requests the application drops (it still moves)
    bool maximized = false;
    PixelRect restore_outer;     // where SW_RESTORE puts a maximised window
    bool visible = true;
    bool iconic = false;
    std::optional<std::uint32_t> cloaked = 0;  // nothing: the query fails
    WindowHandle owner = 0;
    std::uint64_t ex_style = 0;
    std::string title = "Window";
    std::string class_name = "AppWindow";
    std::uint32_t pid = 100;
    std::uint32_t tid = 0;
    bool hung = false;  // its application takes no messages: calls that send it one would wait
};

struct SetWindowPosCall {
    WindowHandle hwnd;
    int x, y, cx, cy;
    std::uint32_t flags;
};

class FakeWin32 : public Win32Api {
public:
    // Windows, front to back.
    std::vector<std::pair<WindowHandle, SimWindow>> windows;
    std::vector<MonitorInfo> monitor_list;
    std::optional<std::vector<DisplayPathIds>> display_paths;  // nothing: QueryDisplayConfig fails
    int display_config_failures = 0;  // how many of the next queries fail, as while screens change
    int target_name_failures = 0;     // how many of the next target name requests fail
    std::map<std::uint32_t, std::string> gdi_names;            // by source id; missing: request fails
    std::map<std::uint32_t, DisplayTargetName> target_names;   // by target id; missing: request fails
    std::map<std::uint32_t, std::optional<std::string>> process_paths;  // nothing: open or query fails
    std::uint32_t own_pid = 1;
    std::string own_exe = "C:\\Users\\me\\AppData\\Local\\Brimlet\\Brimlet.exe";
    // Version values by executable path, then by sub-block (e.g. "\\VarFileInfo\\Translation").
    std::map<std::string, std::map<std::string, std::vector<std::uint8_t>>> version_values;
    std::map<std::string, std::string> files;  // full path -> bytes; folders are implied by paths
    std::map<std::pair<std::string, int>, std::vector<std::uint8_t>> icons;  // (path, index) -> BGRA
    std::optional<StockIcon> stock_icon;
    std::vector<std::string> started_processes;  // "exe|working directory"
    std::vector<std::string> opened_urls;
    std::optional<bool> client_area_animations = true;  // nothing: the query fails
    // The foreground window; SW_SHOWMAXIMIZED and SW_RESTORE activate (and raise) a window, as
    // the system's do, SW_SHOWNOACTIVATE does not.
    WindowHandle foreground = 0;
    // As seen under one system: a window restored from maximised is raised a moment after the call
    // returned, when its next move comes before the restore has settled (here: the next move
    // before a pause; a pause lets it settle, raised).
    bool raises_restored_late = false;

    // Observations.
    std::vector<SetWindowPosCall> set_window_pos_calls;
    std::vector<std::pair<WindowHandle, int>> show_window_calls;
    int process_lookups = 0;
    int waits_on_hung = 0;  // SetWindowPos or ShowWindow calls that would have waited on a hung window
    int display_config_queries = 0;
    std::vector<std::uint32_t> pauses_ms;
    int icon_draws = 0;

    SimWindow& add_window(WindowHandle hwnd, SimWindow w = {}) {
        windows.emplace_back(hwnd, std::move(w));
        return windows.back().second;
    }
    SimWindow* find(WindowHandle hwnd) {
        for (auto& [h, w] : windows) if (h == hwnd) return &w;
        return nullptr;
    }
    static PixelRect visible_of(const SimWindow& w) {
        return {w.outer.x + w.border.left, w.outer.y + w.border.top,
                w.outer.w - w.border.left - w.border.right, w.outer.h - w.border.top - w.border.bottom};
    }
    std::optional<PixelRect> visible(WindowHandle hwnd) {
        SimWindow* w = find(hwnd);
        if (!w) return std::nullopt;
        return visible_of(*w);
    }

    // Window geometry.
    std::optional<PixelRect> window_rect(WindowHandle hwnd) override;
    std::optional<PixelRect> extended_frame_bounds(WindowHandle hwnd) override;
    bool set_window_pos(WindowHandle hwnd, int x, int y, int cx, int cy, std::uint32_t flags) override;
    bool show_window(WindowHandle hwnd, int command) override;
    bool is_zoomed(WindowHandle hwnd) override { SimWindow* w = find(hwnd); return w && w->maximized; }
    bool is_window(WindowHandle hwnd) override { return find(hwnd) != nullptr; }
    bool is_hung_app_window(WindowHandle hwnd) override { SimWindow* w = find(hwnd); return w && w->hung; }
    WindowHandle foreground_window() override { return foreground; }
    bool set_foreground_window(WindowHandle hwnd) override;
    WindowHandle window_above(WindowHandle hwnd) override;
    bool put_below(WindowHandle hwnd, WindowHandle above) override;
    // Front to back, as the stacking order stands.
    std::vector<WindowHandle> z_order() const {
        std::vector<WindowHandle> out;
        for (auto& [h, w] : windows) out.push_back(h);
        return out;
    }
    MonitorHandle monitor_from_rect(const PixelRect& rect) override;

    // Top-level windows.
    std::vector<WindowHandle> enum_windows() override {
        std::vector<WindowHandle> out;
        for (auto& [h, w] : windows) out.push_back(h);
        return out;
    }
    bool is_window_visible(WindowHandle hwnd) override { SimWindow* w = find(hwnd); return w && w->visible; }
    bool is_iconic(WindowHandle hwnd) override { SimWindow* w = find(hwnd); return w && w->iconic; }
    std::optional<std::uint32_t> cloaked(WindowHandle hwnd) override {
        SimWindow* w = find(hwnd);
        return w ? w->cloaked : std::nullopt;
    }
    WindowHandle owner(WindowHandle hwnd) override { SimWindow* w = find(hwnd); return w ? w->owner : 0; }
    std::uint64_t ex_style(WindowHandle hwnd) override { SimWindow* w = find(hwnd); return w ? w->ex_style : 0; }
    std::string window_text(WindowHandle hwnd) override { SimWindow* w = find(hwnd); return w ? w->title : ""; }
    std::string class_name(WindowHandle hwnd) override { SimWindow* w = find(hwnd); return w ? w->class_name : ""; }
    std::uint32_t window_process_id(WindowHandle hwnd) override { SimWindow* w = find(hwnd); return w ? w->pid : 0; }
    std::uint32_t window_thread_id(WindowHandle hwnd) override { SimWindow* w = find(hwnd); return w ? w->tid : 0; }
    std::uint32_t current_process_id() override { return own_pid; }
    std::optional<std::string> process_image_path(std::uint32_t pid) override {
        ++process_lookups;
        auto it = process_paths.find(pid);
        return it == process_paths.end() ? std::nullopt : it->second;
    }

    // Version resources: the "block" is the path itself, so queries can find their values.
    std::optional<std::vector<std::uint8_t>> file_version_info(const std::string& path) override {
        if (!version_values.contains(path)) return std::nullopt;
        return std::vector<std::uint8_t>(path.begin(), path.end());
    }
    std::optional<std::vector<std::uint8_t>> query_version_value(const std::vector<std::uint8_t>& info,
                                                                 const std::string& sub_block) override {
        auto file = version_values.find(std::string(info.begin(), info.end()));
        if (file == version_values.end()) return std::nullopt;
        auto value = file->second.find(sub_block);
        if (value == file->second.end()) return std::nullopt;
        return value->second;
    }

    // Monitors and display configuration.
    std::vector<MonitorInfo> monitors() override { return monitor_list; }
    std::optional<std::vector<DisplayPathIds>> active_display_paths() override {
        ++display_config_queries;
        if (display_config_failures > 0) {
            --display_config_failures;
            return std::nullopt;
        }
        return display_paths;
    }
    std::optional<std::string> source_gdi_name(const DisplayPathIds& p) override {
        auto it = gdi_names.find(p.source_id);
        return it == gdi_names.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<DisplayTargetName> target_name(const DisplayPathIds& p) override {
        if (target_name_failures > 0) {
            --target_name_failures;
            return std::nullopt;
        }
        auto it = target_names.find(p.target_id);
        return it == target_names.end() ? std::nullopt : std::optional(it->second);
    }

    // Icons.
    std::optional<std::vector<std::uint8_t>> draw_icon_bgra(const std::string& path, int index, int) override {
        ++icon_draws;
        auto it = icons.find({path, index});
        return it == icons.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<StockIcon> stock_application_icon() override { return stock_icon; }

    // Files, processes and the shell.
    std::string own_executable_path() override { return own_exe; }
    bool file_exists(const std::string& path) override { return files.contains(path); }
    std::optional<std::string> read_file(const std::string& path, std::size_t max_bytes) override {
        auto it = files.find(path);
        if (it == files.end() || it->second.size() > max_bytes) return std::nullopt;
        return it->second;
    }
    std::optional<std::vector<std::string>> list_directory(const std::string& path) override;
    bool create_process(const std::string& exe, const std::string& working_directory) override {
        if (!files.contains(exe)) return false;
        started_processes.push_back(exe + "|" + working_directory);
        return true;
    }
    void shell_open(const std::string& url) override { opened_urls.push_back(url); }

    std::optional<bool> client_area_animation() override { return client_area_animations; }
    void pause_ms(std::uint32_t ms) override {
        pauses_ms.push_back(ms);
        if (late_raise) put_below(*std::exchange(late_raise, std::nullopt), 0);
    }
    std::optional<WindowHandle> late_raise;
};

}  // namespace brimlet::testing
