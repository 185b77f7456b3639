#include "rig_host.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "text/utf16.h"

#ifndef BRIMLET_SOURCE_DIR
#error "BRIMLET_SOURCE_DIR must name the source tree (tests/win/CMakeLists.txt sets it)"
#endif

namespace brimlet::testing {
namespace {

constexpr auto finish_timeout = std::chrono::seconds(60);

// Wine reaches the host's root as drive Z:.
std::wstring host_path(const std::string& unix_path) {
    std::wstring path = L"Z:" + to_wide(unix_path);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

std::string shell_quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::optional<std::string> read_host_file(const std::string& unix_path) {
    std::ifstream in(std::filesystem::path(host_path(unix_path)), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Where the host command leaves its output: the rig's own state folder, which the rig's
// environment names for both sides.
std::optional<std::string> rig_dir() {
    wchar_t buffer[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"BRIMLET_RIG_DIR", buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    return from_wide(std::wstring_view(buffer, length));
}

}  // namespace

std::optional<HostResult> rig_screens(const std::vector<std::string>& args) {
    return run_on_host(std::string(BRIMLET_SOURCE_DIR) + "/scripts/rig/screens", args);
}

std::optional<HostResult> run_on_host(const std::string& program, const std::vector<std::string>& args) {
    auto dir = rig_dir();
    if (!dir) return std::nullopt;
    // Wine's process ids start again with each Wine session, and a command whose caller ended
    // first (a hung one ends the session, and the test with it) leaves its files behind: a name of
    // id and count alone once handed a new test that old command's status at once. The moment of
    // the call makes the name this call's own.
    static int calls = 0;
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    std::string base = *dir + "/host-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++calls) + "-" +
                       std::to_string(now.QuadPart);
    std::string log = base + ".log", status = base + ".status";

    std::string script = shell_quoted(program);
    for (const std::string& a : args) script += " " + shell_quoted(a);
    // The status file appears whole (written, then renamed) once the command is done.
    script += " >" + shell_quoted(log) + " 2>&1; echo $? >" + shell_quoted(status + ".tmp") + " && mv " +
              shell_quoted(status + ".tmp") + " " + shell_quoted(status);

    // Wine runs a Unix program handed to CreateProcessW natively, but its handle cannot be
    // waited on: the status file says when it has finished.
    std::wstring command_line = L"Z:\\bin\\sh -c \"" + to_wide(script) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return std::nullopt;
    }
    // For a Unix program Wine makes no process handles: what it leaves in `process` is whatever
    // its own stack held (ids and handles alike). Closing that "thread handle" once closed one of
    // this process's own handles, its named-object folder, and every named event made after it
    // failed with error 3. So nothing of it is closed.

    auto deadline = std::chrono::steady_clock::now() + finish_timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto code = read_host_file(status)) {
            HostResult result;
            result.exit_code = std::atoi(code->c_str());
            result.output = read_host_file(log).value_or("");
            DeleteFileW(host_path(status).c_str());
            DeleteFileW(host_path(log).c_str());
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

}  // namespace brimlet::testing
