#include "bench_desktop.h"

#include <windows.h>

#include "fixture_process_win32.h"

#include <unordered_map>
#include <vector>

namespace brimlet::bench {
namespace {

BOOL CALLBACK collect(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

}  // namespace

std::shared_ptr<void> open_fixture_windows(const std::vector<std::vector<std::string>>& specs_per_process,
                                           std::string& error) {
    auto fixtures = std::make_shared<std::vector<std::unique_ptr<FixtureProcess>>>();
    for (const auto& specs : specs_per_process) {
        auto fixture = start_window_fixture(specs, error);
        if (!fixture) return nullptr;
        fixtures->push_back(std::move(fixture));
    }
    return fixtures;
}

std::size_t baseline_listing(const std::unordered_set<WindowHandle>& listed) {
    std::vector<HWND> handles;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&handles));
    std::unordered_map<DWORD, bool> process_readable;
    std::size_t read = 0;
    for (HWND hwnd : handles) {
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
        if (length > 0 && rect.right > rect.left && process_readable[pid]) ++read;
    }
    return read;
}

}  // namespace brimlet::bench
