#include "system/processes_win32.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cwchar>
#include <vector>

#include "system/message_window_class.h"

#include "text/unicode_case.h"
#include "text/utf16.h"

namespace brimlet {

// How long ending a copy may take before installing goes on regardless.
constexpr DWORD kEndWaitMs = 5000;

std::uint32_t Win32Processes::own_id() { return GetCurrentProcessId(); }

SystemResult<std::string> Win32Processes::own_executable_path() {
    // Grows past MAX_PATH for long paths; a full buffer means the path was cut.
    std::vector<wchar_t> buffer(MAX_PATH);
    while (buffer.size() <= 32768) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {{}, GetLastError()};
        if (length < buffer.size()) return {from_wide(std::wstring_view(buffer.data(), length)), 0};
        buffer.resize(buffer.size() * 2);
    }
    return {{}, ERROR_INSUFFICIENT_BUFFER};
}

std::vector<std::uint32_t> Win32Processes::processes_named(const std::string& image_name) {
    std::vector<std::uint32_t> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    const std::string wanted = unicode_lower(image_name);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        std::wstring_view name(entry.szExeFile, wcsnlen(entry.szExeFile, MAX_PATH));
        if (unicode_lower(from_wide(name)) == wanted) ids.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return ids;
}

namespace {

struct CopyWindows {
    DWORD process;
    std::vector<HWND> found;
};

BOOL CALLBACK collect_message_windows(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<CopyWindows*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[32] = L"";
    if (owner == search->process && GetClassNameW(window, name, 32) && std::wcscmp(name, kMessageWindowClass) == 0)
        search->found.push_back(window);
    return TRUE;
}

}  // namespace

bool Win32Processes::ask_copy_to_quit(std::uint32_t id, std::uint32_t wait_ms) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process) return true;  // gone already (or another user's, which is not ours to end)
    CopyWindows search{id, {}};
    EnumWindows(collect_message_windows, reinterpret_cast<LPARAM>(&search));
    // Posted: a copy that does not take its messages must not hold this one up.
    for (HWND window : search.found) PostMessageW(window, WM_CLOSE, 0, 0);
    bool ended = !search.found.empty() && WaitForSingleObject(process, wait_ms) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

void Win32Processes::end_process(std::uint32_t id) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
    if (!process) return;  // gone already, or another user's
    if (TerminateProcess(process, 1)) WaitForSingleObject(process, kEndWaitMs);
    CloseHandle(process);
}

std::uint32_t Win32Processes::start(const ProcessStart& start) {
    std::uint32_t ignored = 0;
    return start_watched(start, ignored);
}

std::uint32_t Win32Processes::start_watched(const ProcessStart& start, std::uint32_t& id) {
    std::wstring program = to_wide(start.program);
    std::wstring command_line = L"\"" + program + L"\"";
    if (!start.arguments.empty()) command_line += L" " + to_wide(start.arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The program is named in full, so nothing is searched for in the current folder.
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                        start.no_window ? CREATE_NO_WINDOW : 0, nullptr, nullptr, &startup, &process)) {
        return GetLastError();
    }
    if (start.wait) WaitForSingleObject(process.hProcess, INFINITE);
    id = process.dwProcessId;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

bool Win32Processes::is_running(std::uint32_t id) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process) return false;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

std::string Win32Processes::system_folder() {
    wchar_t buffer[MAX_PATH];
    UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return from_wide(std::wstring_view(buffer, length));
}

void Win32Processes::sleep_ms(std::uint32_t ms) { Sleep(ms); }

std::string system_error_text(std::uint32_t code) {
    wchar_t* message = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::string text;
    if (length && message) text = from_wide(std::wstring_view(message, length));
    if (message) LocalFree(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text.empty() ? "Error " + std::to_string(code) + "." : text;
}

}  // namespace brimlet
