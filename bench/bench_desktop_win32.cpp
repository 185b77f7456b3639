/*
 * Runs the raw system side of the benchmarks: it opens fixture windows in separate processes and
 * makes a listing's Win32 calls without the program's own layers. The full baseline reads the
 * screens first, then enumerates the windows and drops each at the first test it fails, so only
 * the survivors pay for the later queries. Process paths and descriptions are cached within one
 * call alone, so each round pays for them again. The results feed the returned totals, which keeps
 * the work observable.
 */
#include "bench_desktop.h"

#include <windows.h>
#include <dwmapi.h>
#include <gcrypt.h>

#include "fixture_process_win32.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace brimlet::bench {
namespace {

BOOL CALLBACK collect(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFOEXW info{};
    // The size has to be set first: it tells GetMonitorInfoW that the larger structure, the one
    // with szDevice, is there to fill. A monitor that fails the query is left out and the
    // enumeration goes on.
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) reinterpret_cast<std::vector<MONITORINFOEXW>*>(list)->push_back(info);
    return TRUE;
}

// Monitors, display paths and their two device requests, and the hash of each lower-cased id.
std::size_t read_screens() {
    std::vector<MONITORINFOEXW> monitors;
    EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&monitors));
    // Parallel lists: gdi_names[i] belongs to ids[i], so a path must add to both or to neither.
    // They stay empty when the display configuration cannot be read, and each monitor then keeps
    // its GDI name as id.
    std::vector<std::wstring> gdi_names, ids;
    UINT32 path_count = 0, mode_count = 0;
    if (GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &path_count, &mode_count) == ERROR_SUCCESS) {
        std::vector<DISPLAYCONFIG_PATH_INFO> paths(path_count);
        std::vector<DISPLAYCONFIG_MODE_INFO> modes(mode_count);
        if (QueryDisplayConfig(QDC_ONLY_ACTIVE_PATHS, &path_count, paths.data(), &mode_count, modes.data(), nullptr) ==
            ERROR_SUCCESS) {
            // QueryDisplayConfig writes back how many paths it filled, which can be fewer than the
            // vector holds, so the loop goes by path_count.
            for (UINT32 i = 0; i < path_count; ++i) {
                DISPLAYCONFIG_SOURCE_DEVICE_NAME source{};
                source.header = {DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME, sizeof source,
                                 paths[i].sourceInfo.adapterId, paths[i].sourceInfo.id};
                DISPLAYCONFIG_TARGET_DEVICE_NAME target{};
                target.header = {DISPLAYCONFIG_DEVICE_INFO_GET_TARGET_NAME, sizeof target,
                                 paths[i].targetInfo.adapterId, paths[i].targetInfo.id};
                if (DisplayConfigGetDeviceInfo(&source.header) != ERROR_SUCCESS ||
                    DisplayConfigGetDeviceInfo(&target.header) != ERROR_SUCCESS)
                    continue;
                gdi_names.emplace_back(source.viewGdiDeviceName);
                ids.emplace_back(target.monitorDevicePath[0] ? target.monitorDevicePath : source.viewGdiDeviceName);
            }
        }
    }
    std::size_t hashed = 0;
    for (const MONITORINFOEXW& monitor : monitors) {
        std::wstring id = monitor.szDevice;
        // Matches the names without regard to case. The first path wins when several show the same
        // source, as mirrored screens do.
        for (std::size_t i = 0; i < gdi_names.size(); ++i)
            if (CompareStringOrdinal(gdi_names[i].c_str(), -1, monitor.szDevice, -1, TRUE) == CSTR_EQUAL) {
                id = ids[i];
                break;
            }
        WCHAR lower[256];
        // The length leaves out the terminator, so `lower` is not terminated and the conversion
        // must go by `length`. At most 256 UTF-16 units become at most 768 UTF-8 bytes, which fit
        // in the 1024 below. A failed mapping gives 0, and zero bytes are then hashed.
        int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, id.c_str(), static_cast<int>(id.size()),
                                   lower, 256, nullptr, nullptr, 0);
        char utf8[1024];
        int bytes = WideCharToMultiByte(CP_UTF8, 0, lower, std::max(length, 0), utf8, sizeof utf8, nullptr, nullptr);
        unsigned char digest[32];
        gcry_md_hash_buffer(GCRY_MD_SHA256, digest, utf8, static_cast<std::size_t>(std::max(bytes, 0)));
        hashed += digest[0] != 0 || bytes > 0;
    }
    return hashed;
}

// GetFileVersionInfoSizeW, GetFileVersionInfoW and the two VerQueryValueW of a display name.
bool read_description(const WCHAR* exe) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(exe, &ignored);
    if (size == 0) return false;
    std::vector<unsigned char> info(size);
    if (!GetFileVersionInfoW(exe, 0, size, info.data())) return false;
    void* value = nullptr;
    UINT length = 0;
    // Kept when the file has no translation table; otherwise the first pair of the table, four
    // bytes, replaces both. These two values give \StringFileInfo\040904b0\FileDescription, 40
    // characters, well within the 64 of `block`.
    WORD language = 0x0409, code_page = 0x04B0;
    if (VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &value, &length) && value && length > 3) {
        std::memcpy(&language, value, 2);
        std::memcpy(&code_page, static_cast<unsigned char*>(value) + 2, 2);
    }
    WCHAR block[64];
    wsprintfW(block, L"\\StringFileInfo\\%04x%04x\\FileDescription", language, code_page);
    return VerQueryValueW(info.data(), block, &value, &length) && value && length > 0;
}

}  // namespace

std::shared_ptr<void> open_fixture_windows(const std::vector<std::vector<std::string>>& specs_per_process,
                                           std::string& error, bool distinct_executables) {
    // A shared_ptr<void> made from this one still destroys the vector by its real type, so callers
    // can hold the fixtures without knowing FixtureProcess. An early return drops the fixtures
    // already started.
    auto fixtures = std::make_shared<std::vector<std::unique_ptr<FixtureProcess>>>();
    for (std::size_t i = 0; i < specs_per_process.size(); ++i) {
        std::string exe;
        if (distinct_executables) {
            std::string original = BENCH_WINDOW_FIXTURE_EXE;
            // Cuts the four characters of ".exe" and numbers from 1, so fixture.exe becomes
            // fixture-app1.exe for the first process.
            exe = original.substr(0, original.size() - 4) + "-app" + std::to_string(i + 1) + ".exe";
            // FALSE lets a later call overwrite the copies of an earlier one, which nothing here
            // deletes. Windows refuses to overwrite an executable that is still running, so the
            // earlier processes must have ended.
            if (!CopyFileW(windows_path(original).c_str(), windows_path(exe).c_str(), FALSE)) {
                error = "cannot copy the fixture to " + exe;
                return nullptr;
            }
        }
        auto fixture = start_window_fixture(specs_per_process[i], error, exe);
        if (!fixture) return nullptr;
        fixtures->push_back(std::move(fixture));
    }
    return fixtures;
}

std::map<WindowHandle, std::vector<TimedRect>> fixture_positions(const std::shared_ptr<void>& fixtures) {
    std::map<WindowHandle, std::vector<TimedRect>> out;
    // The cast is unchecked: the pointer must be a non-null result of open_fixture_windows.
    for (const auto& fixture : *static_cast<std::vector<std::unique_ptr<FixtureProcess>>*>(fixtures.get()))
        for (const auto& [hwnd, path] : fixture->positions()) {
            // Indexing creates the entry, so a window with no recorded positions still appears,
            // with an empty list. The edges become a size below: 40,40 to 460,340 is 420 by 300.
            auto& timed = out[reinterpret_cast<WindowHandle>(hwnd)];
            for (const auto& [at, r] : path)
                timed.push_back({at, PixelRect{r.left, r.top, r.right - r.left, r.bottom - r.top}});
        }
    return out;
}

std::size_t baseline_screens() { return read_screens(); }

std::size_t baseline_current_windows() {
    // The total starts from the screens hashed, so that their reading counts towards the result
    // too.
    std::size_t kept = read_screens();
    std::vector<HWND> handles;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&handles));
    const DWORD own_pid = GetCurrentProcessId();
    std::unordered_map<DWORD, std::wstring> process_paths;  // "" when it cannot be read
    std::unordered_map<std::wstring, bool> descriptions;
    for (HWND hwnd : handles) {
        if (!IsWindowVisible(hwnd) || IsIconic(hwnd)) continue;
        DWORD cloaked = 0;
        // A failed query counts as not cloaked, and the window stays in.
        if (SUCCEEDED(DwmGetWindowAttribute(hwnd, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) && cloaked) continue;
        if (GetWindow(hwnd, GW_OWNER)) continue;
        if (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)) continue;
        int length = GetWindowTextLengthW(hwnd);
        if (length <= 0) continue;
        // GetWindowTextLengthW leaves out the terminator, so the buffer and the size passed on are
        // one longer.
        std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
        if (GetWindowTextW(hwnd, title.data(), length + 1) <= 0) continue;
        WCHAR class_name[256];
        GetClassNameW(hwnd, class_name, 256);
        if (std::wcscmp(class_name, L"Progman") == 0 || std::wcscmp(class_name, L"WorkerW") == 0 ||
            std::wcscmp(class_name, L"Shell_TrayWnd") == 0 || std::wcscmp(class_name, L"Shell_SecondaryTrayWnd") == 0 ||
            std::wcscmp(class_name, L"Windows.UI.Core.CoreWindow") == 0 ||
            std::wcscmp(class_name, L"XamlExplorerHostIslandWindow") == 0)
            continue;
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid == own_pid) continue;
        // Failures are cached as well: an unreadable process leaves an empty path, and its other
        // windows are dropped without opening it again.
        auto path = process_paths.find(pid);
        if (path == process_paths.end()) {
            std::wstring image;
            if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
                WCHAR buffer[1024];
                DWORD size = 1024;
                if (QueryFullProcessImageNameW(process, 0, buffer, &size)) image.assign(buffer, size);
                CloseHandle(process);
            }
            path = process_paths.emplace(pid, std::move(image)).first;
        }
        if (path->second.empty()) continue;
        RECT bounds;
        // The frame bounds leave out the invisible resize borders; the outer rectangle stands in
        // when DWM gives none.
        if (FAILED(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds)))
            GetWindowRect(hwnd, &bounds);
        if (bounds.right - bounds.left < 60 || bounds.bottom - bounds.top < 40) continue;
        bool zoomed = IsZoomed(hwnd) != 0;
        // The check comes first because the argument of emplace would read the file even for a
        // known path. Processes running the same executable share one read.
        if (!descriptions.contains(path->second))
            descriptions.emplace(path->second, read_description(path->second.c_str()));
        // A maximised window adds two, which puts the IsZoomed answer to use. Two screens and ten
        // kept windows, one of them maximised, return 2 + 10 + 1 = 13, so the result is an upper
        // bound on the windows kept.
        kept += 1 + zoomed;
    }
    return kept;
}

std::size_t floor_listing(const std::unordered_set<WindowHandle>& listed) {
    std::vector<HWND> handles;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&handles));
    std::unordered_map<DWORD, bool> process_readable;
    std::size_t read = 0;
    for (HWND hwnd : handles) {
        // The lookup must stay ahead of the queries, so that unlisted windows cost nothing beyond
        // their enumeration.
        if (!listed.contains(reinterpret_cast<WindowHandle>(hwnd))) continue;
        WCHAR title[512];
        int length = GetWindowTextW(hwnd, title, 512);
        RECT rect;
        GetWindowRect(hwnd, &rect);
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (!process_readable.contains(pid)) {
            bool readable = false;
            if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
                WCHAR path[1024];
                DWORD size = 1024;
                readable = QueryFullProcessImageNameW(process, 0, path, &size) != 0;
                CloseHandle(process);
            }
            process_readable.emplace(pid, readable);
        }
        // Uses the outcome of each query. The process entry exists by now, so the indexing adds
        // nothing to the map.
        if (length > 0 && rect.right > rect.left && process_readable[pid]) ++read;
    }
    return read;
}

}  // namespace brimlet::bench
