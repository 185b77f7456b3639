#pragma once
// The real Brimlet.exe of this build, run by a Windows test as the installed copy of a user
// profile of the test's own, and what a test sees of it from outside: its windows and its exit.
#include <windows.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimlet::testing {

class RunningBrimlet {
public:
    // Starts it with these arguments (after the program path), with APPDATA and LOCALAPPDATA in
    // the folder `profile`, from where that profile has it installed (a copy of this build's
    // executable is put there): a copy started anywhere else would install itself first.
    static std::unique_ptr<RunningBrimlet> start(const std::vector<std::string>& arguments, const std::string& profile);
    // The same, with this process as its debugger: a thread of the test's own hears its debug
    // output and every exception it does not handle itself (a crash, told as it happens, with no
    // crash dialog in between).
    static std::unique_ptr<RunningBrimlet> start_debugged(const std::vector<std::string>& arguments,
                                                          const std::string& profile);
    // The same with the command line after the program path given as it is to be passed, as
    // the shell passes an address.
    static std::unique_ptr<RunningBrimlet> start_line(const std::string& after_program, const std::string& profile);
    ~RunningBrimlet();  // ends it if it still runs
    RunningBrimlet(const RunningBrimlet&) = delete;
    RunningBrimlet& operator=(const RunningBrimlet&) = delete;

    DWORD pid() const { return info_.dwProcessId; }
    // Its top-level window of this class, waiting up to `limit` for it to appear (to be shown).
    HWND window_of_class(const wchar_t* window_class, std::chrono::milliseconds limit, bool visible = false) const;
    // Up and running: the window of its tray icon, made last at start-up, exists. Returns its
    // message window (made first, so it alone does not tell that start-up is over).
    HWND wait_until_running(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    HWND main_window() const;
    // The exit code once it has ended within `limit`; nothing while it still runs. Pumps this
    // thread's messages meanwhile, so a window of the test's own can answer it.
    std::optional<DWORD> wait_for_exit(std::chrono::milliseconds limit) const;
    // Whether it ends within `limit`, taking none of this thread's messages meanwhile.
    // Started debugged: the lines of its debug output so far, and the codes of the exceptions
    // it left unhandled (a crash).
    std::vector<std::string> debug_output() const;
    std::vector<DWORD> crashes() const;
    bool ended_without_pumping(std::chrono::milliseconds limit) const {
        return WaitForSingleObject(info_.hProcess, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
    }

private:
    struct Debugger;
    explicit RunningBrimlet(PROCESS_INFORMATION info) : info_(info) {}
    PROCESS_INFORMATION info_{};
    std::shared_ptr<Debugger> debugger_;  // shared: its type is complete only in the .cpp
};

// The roaming application data of a test profile: where its layouts file lives.
std::string roaming_app_data(const std::string& profile);

// Waits on the steady clock: std::this_thread::sleep_for now and then returned at once in these
// tests under Wine.
inline void wait_on_clock(std::chrono::milliseconds how_long) {
    const auto until = std::chrono::steady_clock::now() + how_long;
    while (std::chrono::steady_clock::now() < until) Sleep(5);
}

// Handles this thread's messages until `done` is true or `limit` has passed; returns `done()`.
template <class Done>
bool pump_until(Done done, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    return true;
}

}  // namespace brimlet::testing
