#pragma once
// The threads Brimlet starts and waits for before it takes down what they use. Each counts
// itself while its body runs, so that quitting can tell (and say in the debug output) that none
// is left before the shell and the desktop go away.
#include <functional>
#include <thread>

namespace brimlet {

// Starts `body` on a joinable thread that is counted until the body returns. Throws
// std::system_error as std::thread does when no thread can be started (nothing is counted then).
std::thread start_owned_thread(std::function<void()> body);

// How many owned threads have not yet finished their body.
int owned_threads_running();

}  // namespace brimlet
