#pragma once
// The Win32 primitives the desktop code is written against, one method per system call family.
// Win32ApiImpl (win32_api_impl.h, the win32_*_win32.cpp files) implements each with one short
// call; tests use a simulated desktop.
// Nothing here interprets results: every rule lives in the portable code above this interface.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win/win32_types.h"

namespace brimlet {

class Win32Api {
public:
    virtual ~Win32Api() = default;

    // Window geometry.
    virtual std::optional<PixelRect> window_rect(WindowHandle hwnd) = 0;            // GetWindowRect
    virtual std::optional<PixelRect> extended_frame_bounds(WindowHandle hwnd) = 0;  // DWMWA_EXTENDED_FRAME_BOUNDS
    virtual bool set_window_pos(WindowHandle hwnd, int x, int y, int cx, int cy, std::uint32_t flags) = 0;
    virtual bool show_window(WindowHandle hwnd, int command) = 0;  // whether it was visible before
    virtual bool is_zoomed(WindowHandle hwnd) = 0;
    virtual bool is_window(WindowHandle hwnd) = 0;
    virtual bool is_hung_app_window(WindowHandle hwnd) = 0;
    // The stacking order and the foreground.
    virtual WindowHandle foreground_window() = 0;                // GetForegroundWindow
    virtual bool set_foreground_window(WindowHandle hwnd) = 0;   // SetForegroundWindow
    virtual WindowHandle window_above(WindowHandle hwnd) = 0;    // GW_HWNDPREV, 0 for none
    // Puts `hwnd` just below `above` (0: at the top) without moving, sizing or activating it.
    virtual bool put_below(WindowHandle hwnd, WindowHandle above) = 0;
    virtual MonitorHandle monitor_from_rect(const PixelRect& rect) = 0;  // MONITOR_DEFAULTTONEAREST

    // Top-level windows.
    virtual std::vector<WindowHandle> enum_windows() = 0;
    virtual bool is_window_visible(WindowHandle hwnd) = 0;
    virtual bool is_iconic(WindowHandle hwnd) = 0;
    virtual std::optional<std::uint32_t> cloaked(WindowHandle hwnd) = 0;  // nothing when the query fails
    virtual WindowHandle owner(WindowHandle hwnd) = 0;                    // GW_OWNER, 0 for none
    virtual std::uint64_t ex_style(WindowHandle hwnd) = 0;
    // The title as the system keeps it (InternalGetWindowText), without sending the window a
    // message: a hung application must not hold up a listing.
    virtual std::string window_text(WindowHandle hwnd) = 0;
    virtual std::string class_name(WindowHandle hwnd) = 0;
    virtual std::uint32_t window_process_id(WindowHandle hwnd) = 0;
    // The thread that takes the window's messages (0 once it is gone).
    virtual std::uint32_t window_thread_id(WindowHandle hwnd) = 0;
    virtual std::uint32_t current_process_id() = 0;
    // OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION) + QueryFullProcessImageNameW + CloseHandle.
    virtual std::optional<std::string> process_image_path(std::uint32_t pid) = 0;

    // Version resources: the whole block, then one VerQueryValueW into it. A value under
    // \StringFileInfo\ comes back as its UTF-16LE bytes; other values as their raw bytes.
    virtual std::optional<std::vector<std::uint8_t>> file_version_info(const std::string& path) = 0;
    virtual std::optional<std::vector<std::uint8_t>> query_version_value(
        const std::vector<std::uint8_t>& info, const std::string& sub_block) = 0;

    // Monitors and display configuration.
    virtual std::vector<MonitorInfo> monitors() = 0;  // monitors whose GetMonitorInfoW failed are left out
    // QDC_ONLY_ACTIVE_PATHS; nothing when either call fails.
    virtual std::optional<std::vector<DisplayPathIds>> active_display_paths() = 0;
    virtual std::optional<std::string> source_gdi_name(const DisplayPathIds& path) = 0;
    virtual std::optional<DisplayTargetName> target_name(const DisplayPathIds& path) = 0;

    // Icons: an icon drawn into a 32-bit top-down DIB, as premultiplied BGRA bytes.
    virtual std::optional<std::vector<std::uint8_t>> draw_icon_bgra(const std::string& path, int index, int size) = 0;
    virtual std::optional<StockIcon> stock_application_icon() = 0;

    // Files, processes and the shell.
    virtual std::string own_executable_path() = 0;
    virtual bool file_exists(const std::string& path) = 0;
    // Nothing when the file is larger than `max_bytes` (nothing of it is then read).
    virtual std::optional<std::string> read_file(const std::string& path, std::size_t max_bytes) = 0;
    virtual std::optional<std::vector<std::string>> list_directory(const std::string& path) = 0;  // entry names
    // No arguments; `working_directory` empty means none. The process handle is released at once.
    virtual bool create_process(const std::string& exe, const std::string& working_directory) = 0;
    virtual void shell_open(const std::string& url) = 0;

    // SPI_GETCLIENTAREAANIMATION; nothing when the query fails.
    virtual std::optional<bool> client_area_animation() = 0;
    virtual void pause_ms(std::uint32_t ms) = 0;  // Sleep
};

}  // namespace brimlet
