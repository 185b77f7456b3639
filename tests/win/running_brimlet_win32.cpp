#include "running_brimlet.h"

#include <cwchar>

#include "fixture_process_win32.h"
#include "win/utf16.h"

#ifndef BRIMLET_EXE
#error "BRIMLET_EXE must name the Brimlet.exe of this build (tests/win/CMakeLists.txt sets it)"
#endif

namespace brimlet::testing {
namespace {

// This process's environment with APPDATA and LOCALAPPDATA replaced, as CreateProcessW takes it.
std::wstring environment_with_app_data(const std::string& app_data, const std::wstring& local_app_data) {
    std::wstring block;
    wchar_t* current = GetEnvironmentStringsW();
    for (const wchar_t* entry = current; entry && *entry; entry += std::wcslen(entry) + 1) {
        if (_wcsnicmp(entry, L"APPDATA=", 8) == 0 || _wcsnicmp(entry, L"LOCALAPPDATA=", 13) == 0) continue;
        block += entry;
        block += L'\0';
    }
    if (current) FreeEnvironmentStringsW(current);
    block += L"APPDATA=" + to_wide(app_data);
    block += L'\0';
    block += L"LOCALAPPDATA=" + local_app_data;
    block += L'\0';
    return block + L'\0';
}

// A copy started anywhere but its install folder installs itself and hands over, so the build's
// exe runs from the install folder of a local application data inside `app_data`.
std::wstring installed_copy(const std::wstring& local_app_data) {
    std::wstring folder = local_app_data + L"\\Programs\\Brimlet";
    CreateDirectoryW(local_app_data.c_str(), nullptr);
    CreateDirectoryW((local_app_data + L"\\Programs").c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring exe = folder + L"\\Brimlet.exe";
    CopyFileW(windows_path(BRIMLET_EXE).c_str(), exe.c_str(), TRUE);  // kept while a copy runs from it
    return exe;
}

struct ClassSearch {
    DWORD pid;
    const wchar_t* window_class;
    bool visible;
    HWND found = nullptr;
};

BOOL CALLBACK match_class(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<ClassSearch*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t name[64] = L"";
    if (pid != search->pid || (search->visible && !IsWindowVisible(window)) || !GetClassNameW(window, name, 64) ||
        std::wcscmp(name, search->window_class) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

std::unique_ptr<RunningBrimlet> RunningBrimlet::start(const std::vector<std::string>& arguments,
                                                      const std::string& app_data) {
    const std::wstring local_app_data = to_wide(app_data) + L"\\Local";
    std::wstring command = quote_argument(installed_copy(local_app_data));
    for (const std::string& a : arguments) command += L" " + quote_argument(to_wide(a));
    std::wstring environment = environment_with_app_data(app_data, local_app_data);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), nullptr, &startup, &info))
        return nullptr;
    return std::unique_ptr<RunningBrimlet>(new RunningBrimlet(info));
}

RunningBrimlet::~RunningBrimlet() {
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

HWND RunningBrimlet::window_of_class(const wchar_t* window_class, std::chrono::milliseconds limit,
                                     bool visible) const {
    ClassSearch search{pid(), window_class, visible};
    pump_until(
        [&] {
            EnumWindows(match_class, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        limit);
    return search.found;
}

HWND RunningBrimlet::wait_until_running(std::chrono::milliseconds limit) const {
    return window_of_class(L"BrimletMessages", limit);
}

HWND RunningBrimlet::main_window() const { return window_of_class(L"BrimletMain", std::chrono::milliseconds(0)); }

std::optional<DWORD> RunningBrimlet::wait_for_exit(std::chrono::milliseconds limit) const {
    bool ended = pump_until([&] { return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }, limit);
    if (!ended) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

}  // namespace brimlet::testing
