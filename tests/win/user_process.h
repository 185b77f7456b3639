#pragma once
// A program run as a user would run it, in a profile of the test's own: start it with its own
// LOCALAPPDATA and APPDATA, find its copies, answer its message boxes, read its command line.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brimlet::testing {

// Variables to set, or (with nothing) to remove, over this process's environment.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

struct Started {
    std::uint32_t id = 0;
    void* handle = nullptr;  // the process handle; the caller closes it with close_process
};

// `arguments` is the command line after the program. Nothing when it cannot be started.
std::optional<Started> start_program(const std::string& exe, const std::string& arguments,
                                     const EnvironmentChanges& environment, const std::string& folder = "");
// The exit code once it has ended within `timeout_ms`; nothing while it still runs.
std::optional<std::uint32_t> wait_for_exit(const Started& process, std::uint32_t timeout_ms);
void close_process(Started& process);

// The full executable path of a running process.
std::optional<std::string> process_image(std::uint32_t id);
// The full paths of the modules (the executable and its libraries) a running process has loaded.
std::vector<std::string> process_modules(std::uint32_t id);
// The command line a running process was given, read from its own memory.
std::optional<std::string> process_command_line(std::uint32_t id);

// A message box of this process: its text once it shows (within `timeout_ms`).
std::optional<std::string> wait_for_message_box(std::uint32_t id, std::uint32_t timeout_ms);
// Presses its OK button.
bool press_ok(std::uint32_t id);
// Whether the process has a top-level window of this class.
bool has_window_of_class(std::uint32_t id, const std::string& class_name);
// That window (an HWND), or nothing.
void* window_with_class(std::uint32_t id, const std::string& class_name);

}  // namespace brimlet::testing
