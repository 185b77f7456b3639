/*
 * Runs the built executable from its installed place inside a test profile and watches it through
 * its process handle, its window classes and, if asked, its debug events. Each start puts the copy
 * in place, then creates the process with an environment that points at the profile. A plain start
 * does so on the calling thread; a debugged one on a thread that stays to serve the events and
 * shares what it hears under a mutex. The waits poll while pumping the caller's messages, and the
 * destructor ends the process before it joins that thread and closes the handles.
 */
#include "running_brimlet.h"

#include <cwchar>
#include <algorithm>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "fixture_process_win32.h"
#include "system/install_paths.h"
#include "text/utf16.h"

#ifndef BRIMLET_EXE
#error "BRIMLET_EXE must name the Brimlet.exe of this build (tests/win/CMakeLists.txt sets it)"
#endif

namespace brimlet::testing {
namespace {

std::string local_app_data(const std::string& profile) { return profile + "\\Local"; }

// This process's environment with the profile's folders in place of the user's, as
// CreateProcessW takes it.
std::wstring environment_for(const std::string& profile) {
    std::wstring block;
    wchar_t* current = GetEnvironmentStringsW();
    // The block is a run of null-terminated NAME=value strings that ends with an empty one, where
    // this loop stops.
    for (const wchar_t* entry = current; entry && *entry; entry += std::wcslen(entry) + 1) {
        // The lengths 8 and 13 take in the equals sign, so a variable whose name merely begins
        // with APPDATA is kept. Case is ignored, as Windows does for these names.
        if (_wcsnicmp(entry, L"APPDATA=", 8) == 0 || _wcsnicmp(entry, L"LOCALAPPDATA=", 13) == 0) continue;
        block += entry;
        block += L'\0';
    }
    if (current) FreeEnvironmentStringsW(current);
    block += L"APPDATA=" + to_wide(roaming_app_data(profile)) + L'\0';
    block += L"LOCALAPPDATA=" + to_wide(local_app_data(profile)) + L'\0';
    // The extra null is the empty string that ends the block.
    return block + L'\0';
}

// This build's executable where the profile's installation keeps it; copied there once (a
// second start in the same profile finds it there, perhaps running).
std::optional<std::wstring> installed_copy(const std::string& profile) {
    std::filesystem::path exe(to_wide(install_paths(local_app_data(profile), roaming_app_data(profile)).installed_exe));
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, the copy below fails and
    // reports it.
    std::filesystem::create_directories(exe.parent_path(), ec);
    // TRUE refuses to overwrite, and a file already there counts as success, so a second start
    // leaves a running copy alone.
    if (!CopyFileW(windows_path(BRIMLET_EXE).c_str(), exe.c_str(), TRUE) && GetLastError() != ERROR_FILE_EXISTS)
        return std::nullopt;
    return exe.wstring();
}

// The installed copy's command line with these arguments; nothing when it cannot be put there.
std::optional<std::wstring> command_line(const std::vector<std::string>& arguments, const std::string& profile) {
    std::optional<std::wstring> exe = installed_copy(profile);
    if (!exe) return std::nullopt;
    std::wstring command = quote_argument(*exe);
    for (const std::string& a : arguments) command += L" " + quote_argument(to_wide(a));
    return command;
}

// Takes the command by value because CreateProcessW may write into its buffer. The two handles in
// the result pass to the RunningBrimlet made from it, which closes them.
std::optional<PROCESS_INFORMATION> launch(std::wstring command, const std::string& profile) {
    std::wstring environment = environment_for(profile);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // With no application name given, the program is the first quoted part of the command line.
    // The flag is needed because the environment block is in wide characters.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), nullptr, &startup, &info))
        return std::nullopt;
    return info;
}

// Carries the question into the EnumWindows callback and the answer back out; found stays null
// when no window matches.
struct ClassSearch {
    DWORD pid;
    const wchar_t* window_class;
    bool visible;
    HWND found = nullptr;
};

// TRUE goes on to the next top-level window, FALSE stops at the first match. A class name beyond
// 63 characters would be cut by the buffer and so never match.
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

std::string roaming_app_data(const std::string& profile) { return profile + "\\Roaming"; }

// The debug loop, on a thread of its own: the thread that starts a debugged process is the one
// that hears its events.
struct RunningBrimlet::Debugger {
    // Has to be joined before this object goes, since destroying a joinable std::thread ends the
    // whole test program.
    std::thread thread;
    // Guards output and crashes, which the debug thread fills while the test's thread reads them.
    mutable std::mutex mutex;
    std::vector<std::string> output;
    std::vector<DWORD> crashes;

    // Called on the debug thread while the process is held at the event. The text lies in that
    // process's memory, so it must be copied before ContinueDebugEvent lets it run on. Wide
    // strings are skipped, and at most 4,096 bytes are taken.
    void hear(HANDLE process, const DEBUG_EVENT& event) {
        if (event.dwDebugEventCode == OUTPUT_DEBUG_STRING_EVENT) {
            const OUTPUT_DEBUG_STRING_INFO& info = event.u.DebugString;
            std::string text(std::min<WORD>(info.nDebugStringLength, 4096), '\0');
            SIZE_T read = 0;
            if (!info.fUnicode && ReadProcessMemory(process, info.lpDebugStringData, text.data(), text.size(), &read)) {
                // Cut to what was really read, then stripped of its terminator and line ends:
                // "ready\r\n" is kept as "ready".
                text.resize(read);
                while (!text.empty() && (text.back() == '\0' || text.back() == '\n' || text.back() == '\r')) text.pop_back();
                std::lock_guard lock(mutex);
                output.push_back(text);
            }
        } else if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT && !event.u.Exception.dwFirstChance) {
            // Only the second chance arrives here, after the program's own handlers have passed
            // the exception up. One it handles itself is not recorded.
            std::lock_guard lock(mutex);
            crashes.push_back(event.u.Exception.ExceptionRecord.ExceptionCode);
        }
    }
};

std::unique_ptr<RunningBrimlet> RunningBrimlet::start_debugged(const std::vector<std::string>& arguments,
                                                               const std::string& profile) {
    std::optional<std::wstring> command = command_line(arguments, profile);
    if (!command) return nullptr;
    std::wstring environment = environment_for(profile);
    auto debugger = std::make_shared<Debugger>();
    std::promise<std::optional<PROCESS_INFORMATION>> started;
    auto info = started.get_future();
    // A plain pointer will do for the thread, because both the failure path below and the
    // destructor join it before they let the Debugger go.
    Debugger* d = debugger.get();
    // The command and environment are the thread's own copies, and the lambda is mutable so that
    // CreateProcessW gets writable buffers.
    debugger->thread = std::thread([d, command = *command, environment, &started]() mutable {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // Processes that this one starts in turn are not debugged, so the exit event that ends the
        // loop is its own.
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                            CREATE_UNICODE_ENVIRONMENT | DEBUG_ONLY_THIS_PROCESS, environment.data(), nullptr, &startup,
                            &process)) {
            started.set_value(std::nullopt);
            return;
        }
        // Handed over before the first event is served, so the caller goes on while the loop runs.
        started.set_value(process);
        for (;;) {
            DEBUG_EVENT event{};
            if (!WaitForDebugEvent(&event, INFINITE)) return;
            d->hear(process.hProcess, event);
            // Breakpoints are answered as handled, among them the one Windows raises as a debugged
            // process starts. They therefore never reach a second chance or the list of crashes.
            DWORD status = DBG_CONTINUE;
            if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
                event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                status = DBG_EXCEPTION_NOT_HANDLED;  // its own handlers first, as without a debugger
            // The file handles that come with this event and with each loaded DLL belong to the
            // debugger and would pile up if left open.
            if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT && event.u.CreateProcessInfo.hFile)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
            // The process stays stopped until this call, which has to come from the thread that
            // received the event.
            ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
            // Tested only after the event is continued, so that the process can finish ending and
            // its handle becomes signalled.
            if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) return;
        }
    });
    // Blocks until the thread has either started the process or failed to.
    std::optional<PROCESS_INFORMATION> process = info.get();
    if (!process) {
        debugger->thread.join();
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<RunningBrimlet> running(new RunningBrimlet(*process));
    running->debugger_ = std::move(debugger);
    return running;
}

// Returns a copy made under the lock, so the caller can go through it while more output arrives.
// Empty when not started debugged.
std::vector<std::string> RunningBrimlet::debug_output() const {
    if (!debugger_) return {};
    std::lock_guard lock(debugger_->mutex);
    return debugger_->output;
}

std::vector<DWORD> RunningBrimlet::crashes() const {
    if (!debugger_) return {};
    std::lock_guard lock(debugger_->mutex);
    return debugger_->crashes;
}

std::unique_ptr<RunningBrimlet> RunningBrimlet::start(const std::vector<std::string>& arguments,
                                                      const std::string& profile) {
    std::optional<std::wstring> command = command_line(arguments, profile);
    if (!command) return nullptr;
    std::optional<PROCESS_INFORMATION> info = launch(*command, profile);
    return info ? std::unique_ptr<RunningBrimlet>(new RunningBrimlet(*info)) : nullptr;
}

std::unique_ptr<RunningBrimlet> RunningBrimlet::start_line(const std::string& after_program,
                                                           const std::string& profile) {
    std::optional<std::wstring> exe = installed_copy(profile);
    if (!exe) return nullptr;
    // Only the program path is quoted. Quotes and spaces in the rest reach the program as they
    // stand, where start would quote each argument.
    std::optional<PROCESS_INFORMATION> info = launch(quote_argument(*exe) + L" " + to_wide(after_program), profile);
    return info ? std::unique_ptr<RunningBrimlet>(new RunningBrimlet(*info)) : nullptr;
}

RunningBrimlet::~RunningBrimlet() {
    // A zero wait only asks whether it still runs. If so, it is ended with exit code 1 and given
    // up to five seconds to go.
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    if (debugger_) debugger_->thread.join();  // its loop ends with the process
    // Closed after the join, because the debug thread reads memory through the same process
    // handle.
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

HWND RunningBrimlet::window_of_class(const wchar_t* window_class, std::chrono::milliseconds limit,
                                     bool visible) const {
    ClassSearch search{pid(), window_class, visible};
    // The condition is tried before the clock, so a limit of zero still makes one full search.
    pump_until(
        [&] {
            EnumWindows(match_class, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        limit);
    return search.found;
}

HWND RunningBrimlet::wait_until_running(std::chrono::milliseconds limit) const {
    // The tray window is the one waited for; by then the message window needs a single look.
    if (!window_of_class(L"BrimletTray", limit)) return nullptr;
    return window_of_class(L"BrimletMessages", std::chrono::milliseconds(0));
}

HWND RunningBrimlet::main_window() const { return window_of_class(L"BrimletMain", std::chrono::milliseconds(0)); }

std::optional<DWORD> RunningBrimlet::wait_for_exit(std::chrono::milliseconds limit) const {
    // The handle decides whether it has ended, not the exit code, so a program that ends with 259
    // (STILL_ACTIVE) is not mistaken for a running one.
    bool ended = pump_until([&] { return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }, limit);
    if (!ended) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

}  // namespace brimlet::testing
