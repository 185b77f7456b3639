#pragma once

namespace brimlet {

// What differs between the executables built from these sources.
struct ProgramOptions {
    bool webview_dev_tools = false;  // the web views' developer tools (test builds)
};

// The whole life of Brimlet.exe: start-up in its steps, then the event loop until the user
// quits. Returns the process exit code, 0 on every path.
int run_program(const ProgramOptions& options);

}  // namespace brimlet
