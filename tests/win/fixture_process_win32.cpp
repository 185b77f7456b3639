#include "fixture_process.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

#include "win/utf16.h"

#ifndef BRIMLET_WINDOW_FIXTURE
#error "BRIMLET_WINDOW_FIXTURE must name the fixture executable (tests/win/CMakeLists.txt sets it)"
#endif

namespace brimlet::testing {
namespace {

constexpr DWORD ready_timeout_ms = 20000;
// The fixture ends by itself after this, so a test that dies cannot leave it behind for long.
constexpr int lifetime_ms = 120000;

// The build gives the fixture's Unix path; Wine reaches the Unix root as drive Z:.
std::wstring fixture_path() {
    std::wstring path = L"Z:" + to_wide(BRIMLET_WINDOW_FIXTURE);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

// Quotes one argument for CommandLineToArgvW: specs hold spaces, and may end in a backslash.
std::wstring quoted(const std::wstring& argument) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') { ++backslashes; continue; }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

}  // namespace

struct FixtureProcess::Handles {
    PROCESS_INFORMATION process{};
    ~Handles() {
        if (process.hProcess) {
            TerminateProcess(process.hProcess, 0);
            WaitForSingleObject(process.hProcess, 5000);
            CloseHandle(process.hProcess);
        }
        if (process.hThread) CloseHandle(process.hThread);
    }
};

std::optional<FixtureProcess> FixtureProcess::start(const std::vector<std::string>& window_specs) {
    static std::atomic<int> started{0};
    std::wstring event_name = L"BrimletWinTestFixtureReady-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++started);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, event_name.c_str());
    if (!ready) return std::nullopt;

    std::wstring exe = fixture_path();
    std::wstring command = quoted(exe) + L" --ready-event " + quoted(event_name) + L" --lifetime-ms " +
                           std::to_wstring(lifetime_ms);
    for (const std::string& spec : window_specs) command += L" --window " + quoted(to_wide(spec));

    auto handles = std::make_unique<Handles>();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &handles->process)) {
        std::fprintf(stderr, "cannot start %ls (error %lu)\n", exe.c_str(), GetLastError());
        CloseHandle(ready);
        return std::nullopt;
    }
    // Ready, or ended early (a bad spec makes it exit 2).
    HANDLE waits[] = {ready, handles->process.hProcess};
    DWORD woke = WaitForMultipleObjects(2, waits, FALSE, ready_timeout_ms);
    CloseHandle(ready);
    if (woke != WAIT_OBJECT_0) {
        std::fprintf(stderr, "window_fixture did not get ready (wait result %lu)\n", woke);
        return std::nullopt;
    }
    return FixtureProcess(std::move(handles));
}

FixtureProcess::FixtureProcess(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
FixtureProcess::FixtureProcess(FixtureProcess&&) noexcept = default;
FixtureProcess& FixtureProcess::operator=(FixtureProcess&&) noexcept = default;
FixtureProcess::~FixtureProcess() = default;

WindowHandle FixtureProcess::window(const std::string& title) const {
    // Only this fixture's windows: another test's fixture may use the same title.
    struct Search {
        DWORD pid;
        std::wstring title;
        HWND found = nullptr;
    } search{handles_->process.dwProcessId, to_wide(title)};
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            wchar_t text[256] = {};
            GetWindowTextW(hwnd, text, 256);
            if (pid != s->pid || s->title != text) return TRUE;
            s->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return reinterpret_cast<WindowHandle>(search.found);
}

}  // namespace brimlet::testing
