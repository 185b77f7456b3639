/*
 * Picks the top-level windows that can be arranged and pairs each with its measured bounds.
 * filter_windows takes one list of handles and puts each through a chain of tests, dropping it at
 * the first it fails, so the survivors keep the order of the enumeration. Process paths are looked
 * up through a cache that lives for a single call, so a reused process id cannot bring back a path
 * from an earlier listing.
 */
#include "win/window_filter.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "win/window_geometry.h"

namespace brimlet {
namespace {

constexpr std::uint64_t kToolWindow = 0x00000080;  // WS_EX_TOOLWINDOW
constexpr std::uint64_t kNoActivate = 0x08000000;  // WS_EX_NOACTIVATE
constexpr int kMinWidth = 60;
constexpr int kMinHeight = 40;

// The desktop, the taskbars and other shell surfaces; compared exactly.
constexpr std::array<std::string_view, 6> kShellClasses = {
    "Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd", "Windows.UI.Core.CoreWindow",
    "XamlExplorerHostIslandWindow"};

bool is_shell_class(std::string_view name) {
    for (std::string_view shell : kShellClasses)
        if (name == shell) return true;
    return false;
}

// Opens each process at most once per listing; "none" is remembered too.
class ProcessPaths {
public:
    explicit ProcessPaths(Win32Api& api) : api_(api) {}
    const std::optional<std::string>& of(std::uint32_t pid) {
        auto it = paths_.find(pid);
        if (it == paths_.end()) it = paths_.emplace(pid, api_.process_image_path(pid)).first;
        // Later insertions do not move the map's elements, so the reference stays good as long as
        // this object lives.
        return it->second;
    }

private:
    Win32Api& api_;
    std::unordered_map<std::uint32_t, std::optional<std::string>> paths_;
};

}  // namespace

std::vector<ListedWindow> filter_windows(Win32Api& api) {
    std::vector<WindowHandle> handles = api.enum_windows();
    const std::uint32_t own_pid = api.current_process_id();
    ProcessPaths process_paths(api);
    std::vector<ListedWindow> out;
    for (WindowHandle hwnd : handles) {
        if (!api.is_window_visible(hwnd)) continue;
        if (api.is_iconic(hwnd)) continue;
        // A failed query does not count as cloaked.
        if (api.cloaked(hwnd).value_or(0) != 0) continue;
        if (api.owner(hwnd) != 0) continue;
        if (api.ex_style(hwnd) & (kToolWindow | kNoActivate)) continue;
        std::string title = api.window_text(hwnd);
        if (title.empty()) continue;
        if (is_shell_class(api.class_name(hwnd))) continue;
        std::uint32_t pid = api.window_process_id(hwnd);
        if (pid == own_pid) continue;
        const std::optional<std::string>& exe = process_paths.of(pid);
        // Without a path the entry could not name its executable, so a process that cannot be
        // queried hides its windows.
        if (!exe) continue;
        PixelRect bounds = visible_bounds(api, hwnd);
        // Both limits are inclusive: 60 by 40 is kept, 59 by 400 is dropped.
        if (bounds.w < kMinWidth || bounds.h < kMinHeight) continue;
        // The path is copied because other windows of the same process still need the cached one.
        out.push_back({WindowEntry{*exe, std::move(title), hwnd}, bounds});
    }
    return out;
}

}  // namespace brimlet
