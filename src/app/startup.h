#pragma once

namespace brimlet {

// The whole life of Brimlet.exe: start-up in its steps, then the event loop until the user
// quits. Returns the process exit code, 0 on every path.
int run_program();

}  // namespace brimlet
