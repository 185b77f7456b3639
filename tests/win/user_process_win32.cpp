/*
 * Starts programs and looks into running ones through Win32, mostly by process id. start_program
 * hands out an open process handle, which wait_for_exit uses and the caller must give back with
 * close_process; the functions that take an id close whatever handle they open before returning.
 * Windows are found by window_of, which walks the top-level windows for one with the given owner
 * and class, and the message box functions use it with the dialog class #32770.
 */
#include "user_process.h"

#include <windows.h>
#include <winternl.h>
#include <tlhelp32.h>

#include <chrono>
#include <thread>

#include "text/utf16.h"

namespace brimlet::testing {
namespace {

// Builds the block CreateProcessW expects: name=value strings, each ended by a null, and one more
// null after the last. With A=1 and B=2 that is A=1, null, B=2, null, null.
std::wstring environment_block(const EnvironmentChanges& changes) {
    std::map<std::wstring, std::wstring> variables;  // in the system's sorted order, by name
    wchar_t* current = GetEnvironmentStringsW();
    for (const wchar_t* entry = current; *entry; entry += wcslen(entry) + 1) {
        std::wstring line(entry);
        std::size_t equals = line.find(L'=', 1);  // names like "=C:" start with one
        if (equals != std::wstring::npos) variables[line.substr(0, equals)] = line.substr(equals + 1);
    }
    FreeEnvironmentStringsW(current);
    for (const auto& [name, value] : changes) {
        std::wstring wname = to_wide(name);
        // Windows ignores case in variable names but the map does not, so a change to PATH first
        // erases a Path that was inherited; otherwise the child would get both. With no value the
        // name just stays erased.
        for (auto it = variables.begin(); it != variables.end();) {
            it = _wcsicmp(it->first.c_str(), wname.c_str()) == 0 ? variables.erase(it) : std::next(it);
        }
        if (value) variables[wname] = to_wide(*value);
    }
    std::wstring block;
    for (const auto& [name, value] : variables) block += name + L"=" + value + L'\0';
    return block + L'\0';
}

struct Found {
    std::uint32_t id;
    const wchar_t* class_name;
    HWND window = nullptr;
};

BOOL CALLBACK find_window(HWND window, LPARAM param) {
    auto* found = reinterpret_cast<Found*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (owner == found->id && wcscmp(name, found->class_name) == 0) {
        found->window = window;
        // FALSE ends the enumeration, so the first match is kept.
        return FALSE;
    }
    return TRUE;
}

HWND window_of(std::uint32_t id, const std::wstring& class_name) {
    Found found{id, class_name.c_str()};
    EnumWindows(find_window, reinterpret_cast<LPARAM>(&found));
    return found.window;
}

// Appends to the string that param points to, with nothing between the texts of two controls.
BOOL CALLBACK collect_static_text(HWND child, LPARAM param) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (_wcsicmp(name, L"Static") == 0) {
        wchar_t text[2048] = {};
        int length = GetWindowTextW(child, text, 2048);
        if (length > 0) *reinterpret_cast<std::wstring*>(param) += std::wstring(text, length);
    }
    return TRUE;
}

}  // namespace

std::optional<Started> start_program(const std::string& exe, const std::string& arguments,
                                     const EnvironmentChanges& environment, const std::string& folder) {
    std::wstring program = to_wide(exe);
    std::wstring line = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + to_wide(arguments));
    std::wstring block = environment_block(environment);
    std::wstring wfolder = to_wide(folder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, hence the modifiable buffer, and without the
    // flag it would read the block as ANSI text. An empty folder passes null, and the child starts
    // in this process's current folder.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        block.data(), folder.empty() ? nullptr : wfolder.c_str(), &startup, &info)) {
        return std::nullopt;
    }
    CloseHandle(info.hThread);
    return Started{info.dwProcessId, info.hProcess};
}

std::optional<std::uint32_t> wait_for_exit(const Started& process, std::uint32_t timeout_ms) {
    if (WaitForSingleObject(process.handle, timeout_ms) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process.handle, &code);
    return code;
}

void close_process(Started& process) {
    if (process.handle) CloseHandle(process.handle);
    process.handle = nullptr;
}

std::optional<std::string> process_image(std::uint32_t id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) return std::nullopt;
    wchar_t path[MAX_PATH * 2];
    // Goes in as the room in the buffer and comes out as the length without the closing null.
    DWORD size = MAX_PATH * 2;
    bool ok = QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    if (!ok) return std::nullopt;
    return from_wide(std::wstring_view(path, size));
}

std::vector<std::string> process_modules(std::uint32_t id) {
    std::vector<std::string> modules;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, id);
    if (snapshot == INVALID_HANDLE_VALUE) return modules;
    MODULEENTRY32W entry{};
    // Module32FirstW fails unless the size is set first.
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry)) {
        modules.push_back(from_wide(entry.szExePath));
    }
    CloseHandle(snapshot);
    return modules;
}

std::optional<std::string> process_command_line(std::uint32_t id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    if (!process) return std::nullopt;
    std::optional<std::string> result;
    PROCESS_BASIC_INFORMATION basic{};
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    // Each step yields the address for the next: the process's PEB, its parameters, then the
    // command line. They are addresses in the other process, so the data has to be copied over
    // with ReadProcessMemory.
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) == 0 &&
        ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) &&
        ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr)) {
        // Length counts bytes, so 20 makes a string of 10 characters.
        std::wstring line(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
        if (ReadProcessMemory(process, parameters.CommandLine.Buffer, line.data(), parameters.CommandLine.Length,
                              nullptr)) {
            result = from_wide(line);
        }
    }
    CloseHandle(process);
    return result;
}

std::optional<std::string> wait_for_message_box(std::uint32_t id, std::uint32_t timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    do {
        if (HWND box = window_of(id, L"#32770")) {
            std::wstring text;
            EnumChildWindows(box, collect_static_text, reinterpret_cast<LPARAM>(&text));
            // A box whose text is still empty is looked at again after the pause.
            if (!text.empty()) return from_wide(text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

// The click is posted, not sent, so true means that it was queued and not that the box has closed.
bool press_ok(std::uint32_t id) {
    HWND box = window_of(id, L"#32770");
    return box && PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

bool has_window_of_class(std::uint32_t id, const std::string& class_name) {
    return window_of(id, to_wide(class_name)) != nullptr;
}

void* window_with_class(std::uint32_t id, const std::string& class_name) { return window_of(id, to_wide(class_name)); }

}  // namespace brimlet::testing
