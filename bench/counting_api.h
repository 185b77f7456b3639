/*
 * Stands in for the real API wherever a Win32Api is taken, so a benchmark can tell how many
 * requests some code makes and how long its moves take. Each override adds to the public totals,
 * then hands its arguments unchanged to an implementation it owns and returns that answer. Moves
 * take a longer path: they are announced to an optional callback, then timed. The totals run on
 * until their user resets them, and they have no lock, so calls from several threads at once need
 * outside synchronisation.
 */
#pragma once
// A Win32Api that counts the calls made through it before passing them on; SetWindowPos is also
// counted on its own. The window methods the glide uses are one system call each.
#include <cstddef>
#include <chrono>
#include <functional>

#include "win/win32_api_impl.h"

namespace brimlet::bench {

// Counts requests at this interface, not system calls: whatever the wrapped object does to answer
// one request, including calls to its own methods, adds nothing more. Code that asks is_window,
// window_rect and set_window_pos once each leaves `calls` at 3 and `set_window_pos_calls` at 1.
class CountingApi final : public Win32Api {
public:
    // Includes requests that fail, since the count goes up before the answer is known.
    std::size_t calls = 0;
    // These are part of `calls` too, so the difference between the two is everything other than
    // moves.
    std::size_t set_window_pos_calls = 0;
    // Time spent inside SetWindowPos: an asynchronous move costs its caller little, whatever the
    // window's application then spends carrying it out.
    double set_window_pos_ms = 0;
    // Told of each SetWindowPos, with the outer rectangle asked, before it is made.
    std::function<void(WindowHandle, const PixelRect&)> on_set_window_pos;

    std::optional<PixelRect> window_rect(WindowHandle hwnd) override {
        ++calls;
        return inner.window_rect(hwnd);
    }
    std::optional<PixelRect> extended_frame_bounds(WindowHandle hwnd) override {
        ++calls;
        return inner.extended_frame_bounds(hwnd);
    }
    bool set_window_pos(WindowHandle hwnd, int x, int y, int cx, int cy, std::uint32_t flags) override {
        ++calls;
        ++set_window_pos_calls;
        // Runs before the clock starts, so the callback's own time stays out of set_window_pos_ms,
        // though a timer around the whole operation still includes it. The rectangle is passed as
        // given, even where the flags tell Windows to ignore the position or the size.
        if (on_set_window_pos) on_set_window_pos(hwnd, PixelRect{x, y, cx, cy});
        const auto before = std::chrono::steady_clock::now();
        const bool done = inner.set_window_pos(hwnd, x, y, cx, cy, flags);
        // Adds up over all moves, failed ones included: three calls of 0.2 ms leave 0.6. Divide by
        // set_window_pos_calls for the mean, after checking that it is not zero.
        set_window_pos_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        return done;
    }
    // Maximising or restoring can change a window's rectangle too, but such a change reaches
    // neither the move count nor the callback.
    bool show_window(WindowHandle hwnd, int command) override {
        ++calls;
        return inner.show_window(hwnd, command);
    }
    bool is_zoomed(WindowHandle hwnd) override {
        ++calls;
        return inner.is_zoomed(hwnd);
    }
    bool is_window(WindowHandle hwnd) override {
        ++calls;
        return inner.is_window(hwnd);
    }
    bool is_hung_app_window(WindowHandle hwnd) override {
        ++calls;
        return inner.is_hung_app_window(hwnd);
    }
    WindowHandle foreground_window() override {
        ++calls;
        return inner.foreground_window();
    }
    bool set_foreground_window(WindowHandle hwnd) override {
        ++calls;
        return inner.set_foreground_window(hwnd);
    }
    WindowHandle window_above(WindowHandle hwnd) override {
        ++calls;
        return inner.window_above(hwnd);
    }
    // Counts as a plain call: even if the wrapped object restacks the window through SetWindowPos,
    // the move count, the time and the callback do not see it.
    bool put_below(WindowHandle hwnd, WindowHandle above) override {
        ++calls;
        return inner.put_below(hwnd, above);
    }
    MonitorHandle monitor_from_rect(const PixelRect& rect) override {
        ++calls;
        return inner.monitor_from_rect(rect);
    }
    // One call however many windows come back; the cost per window shows in the queries that
    // follow.
    std::vector<WindowHandle> enum_windows() override {
        ++calls;
        return inner.enum_windows();
    }
    bool is_window_visible(WindowHandle hwnd) override {
        ++calls;
        return inner.is_window_visible(hwnd);
    }
    bool is_iconic(WindowHandle hwnd) override {
        ++calls;
        return inner.is_iconic(hwnd);
    }
    std::optional<std::uint32_t> cloaked(WindowHandle hwnd) override {
        ++calls;
        return inner.cloaked(hwnd);
    }
    WindowHandle owner(WindowHandle hwnd) override {
        ++calls;
        return inner.owner(hwnd);
    }
    std::uint64_t ex_style(WindowHandle hwnd) override {
        ++calls;
        return inner.ex_style(hwnd);
    }
    std::string window_text(WindowHandle hwnd) override {
        ++calls;
        return inner.window_text(hwnd);
    }
    std::string class_name(WindowHandle hwnd) override {
        ++calls;
        return inner.class_name(hwnd);
    }
    std::uint32_t window_process_id(WindowHandle hwnd) override {
        ++calls;
        return inner.window_process_id(hwnd);
    }
    std::uint32_t window_thread_id(WindowHandle hwnd) override {
        ++calls;
        return inner.window_thread_id(hwnd);
    }
    std::uint32_t current_process_id() override {
        ++calls;
        return inner.current_process_id();
    }
    std::optional<std::string> process_image_path(std::uint32_t pid) override {
        ++calls;
        return inner.process_image_path(pid);
    }
    std::optional<std::vector<std::uint8_t>> file_version_info(const std::string& path) override {
        ++calls;
        return inner.file_version_info(path);
    }
    // A lookup in a block already in memory counts like any other request, so reading two values
    // from one file comes to three calls together with file_version_info.
    std::optional<std::vector<std::uint8_t>> query_version_value(const std::vector<std::uint8_t>& info, const std::string& sub_block) override {
        ++calls;
        return inner.query_version_value(info, sub_block);
    }
    std::vector<MonitorInfo> monitors() override {
        ++calls;
        return inner.monitors();
    }
    std::optional<std::vector<DisplayPathIds>> active_display_paths() override {
        ++calls;
        return inner.active_display_paths();
    }
    // Asked per path: with two active paths, a caller that wants both names of each makes one call
    // for the paths, two here and two to target_name, five in all.
    std::optional<std::string> source_gdi_name(const DisplayPathIds& path) override {
        ++calls;
        return inner.source_gdi_name(path);
    }
    std::optional<DisplayTargetName> target_name(const DisplayPathIds& path) override {
        ++calls;
        return inner.target_name(path);
    }
    std::optional<std::vector<std::uint8_t>> draw_icon_bgra(const std::string& path, int index, int size) override {
        ++calls;
        return inner.draw_icon_bgra(path, index, size);
    }
    std::optional<StockIcon> stock_application_icon() override {
        ++calls;
        return inner.stock_application_icon();
    }
    std::string own_executable_path() override {
        ++calls;
        return inner.own_executable_path();
    }
    bool file_exists(const std::string& path) override {
        ++calls;
        return inner.file_exists(path);
    }
    std::optional<std::string> read_file(const std::string& path, std::size_t max_bytes) override {
        ++calls;
        return inner.read_file(path, max_bytes);
    }
    std::optional<std::vector<std::string>> list_directory(const std::string& path) override {
        ++calls;
        return inner.list_directory(path);
    }
    bool create_process(const std::string& exe, const std::string& working_directory) override {
        ++calls;
        return inner.create_process(exe, working_directory);
    }
    void shell_open(const std::string& url) override {
        ++calls;
        return inner.shell_open(url);
    }
    std::optional<bool> client_area_animation() override {
        ++calls;
        return inner.client_area_animation();
    }
    // The pause is passed on, so it lengthens any timing around it, but it adds only one to
    // `calls` and nothing to set_window_pos_ms.
    void pause_ms(std::uint32_t ms) override {
        ++calls;
        return inner.pause_ms(ms);
    }
private:
    // Held by value, so it lives exactly as long as the counter, and private, so users of this
    // object cannot reach it uncounted.
    Win32ApiImpl inner;
};

}  // namespace brimlet::bench
