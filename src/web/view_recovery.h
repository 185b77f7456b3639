#pragma once
// What a web view does when one of the runtime's processes fails: the page is reloaded when its
// renderer ended or hangs; the environment and both views are made again when the browser
// process ended. When that keeps happening, the view is given up (for the main view the user is
// then asked about the runtime, as at start-up).
#include <cstdint>
#include <deque>
#include <string_view>

namespace brimlet {

// The runtime's kinds of process failure, by their documented numbers.
enum class ProcessFailure : int {
    BrowserExited = 0,
    RendererExited = 1,
    RendererUnresponsive = 2,
    FrameRendererExited = 3,
    UtilityExited = 4,
    SandboxHelperExited = 5,
    GpuExited = 6,
    PluginExited = 7,
    PluginBrokerExited = 8,
    UnknownExited = 9,
};

enum class Recovery {
    None,        // the runtime recovers by itself (a helper process, a frame we do not have)
    ReloadPage,  // the page is reloaded; it says "ready" again and gets its state
    Remake,      // close the controllers, make the environment and the views again
    GiveUp,      // failed too often: the view is lost
};

std::string_view process_failure_name(ProcessFailure failure);

// Counts recoveries: more than `limit` within `window_ms` gives up.
class RecoveryBudget {
public:
    static constexpr std::size_t kLimit = 3;
    static constexpr std::uint64_t kWindowMs = 60'000;

    // What to do for `failure` at `now_ms` (a steady clock).
    Recovery decide(ProcessFailure failure, std::uint64_t now_ms);

private:
    std::deque<std::uint64_t> recent_;
};

}  // namespace brimlet
