#pragma once
// This process and the others: who we are, which copies run, starting and ending programs. The
// Win32 implementation is thin; native tests use a fake. Failures are system error codes.
#include <cstdint>
#include <string>
#include <vector>

#include "system/system_result.h"

namespace brimlet {

struct ProcessStart {
    std::string program;    // a full path; never searched for
    std::string arguments;  // the command line after the program, exactly as it is to be passed
    bool no_window = false; // CREATE_NO_WINDOW
    bool wait = false;      // return once it has ended
    friend bool operator==(const ProcessStart&, const ProcessStart&) = default;
};

class Processes {
public:
    virtual ~Processes() = default;
    virtual std::uint32_t own_id() = 0;
    virtual SystemResult<std::string> own_executable_path() = 0;
    // The ids of running processes whose executable file is named `image_name` (letter case
    // ignored), this one included.
    virtual std::vector<std::uint32_t> processes_named(const std::string& image_name) = 0;
    // Asks a running copy of Brimlet to quit as its tray's Quit would (WM_CLOSE to its message
    // window), and waits up to `wait_ms` for it to end. True once it has ended (or was gone).
    virtual bool ask_copy_to_quit(std::uint32_t id, std::uint32_t wait_ms) = 0;
    // Ends the process at once (as taskkill /F does) and waits a little for it to be gone.
    virtual void end_process(std::uint32_t id) = 0;
    virtual std::uint32_t start(const ProcessStart& start) = 0;
    // The same, telling the started process's id.
    virtual std::uint32_t start_watched(const ProcessStart& start, std::uint32_t& id) = 0;
    // Whether the process with this id still runs.
    virtual bool is_running(std::uint32_t id) = 0;
    // The system's own folder (System32), where its programs are started from.
    virtual std::string system_folder() = 0;
    virtual void sleep_ms(std::uint32_t ms) = 0;
};

// The system's message for an error code, as the user would read it.
std::string system_error_text(std::uint32_t code);

}  // namespace brimlet
