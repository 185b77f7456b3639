/*
 * Puts a process failure into words and chooses what to do about it. decide first maps the failure
 * to a recovery, then checks it against the times of recent recoveries in recent_, oldest first.
 */
#include "web/view_recovery.h"

namespace brimlet {

std::string_view process_failure_name(ProcessFailure failure) {
    switch (failure) {
        case ProcessFailure::BrowserExited: return "the browser process exited";
        case ProcessFailure::RendererExited: return "the page's renderer exited";
        case ProcessFailure::RendererUnresponsive: return "the page's renderer stopped responding";
        case ProcessFailure::FrameRendererExited: return "a frame's renderer exited";
        case ProcessFailure::UtilityExited: return "a utility process exited";
        case ProcessFailure::SandboxHelperExited: return "the sandbox helper exited";
        case ProcessFailure::GpuExited: return "the GPU process exited";
        case ProcessFailure::PluginExited: return "a plugin process exited";
        case ProcessFailure::PluginBrokerExited: return "a plugin broker exited";
        case ProcessFailure::UnknownExited: break;
    }
    return "a process of the runtime exited";
}

Recovery RecoveryBudget::decide(ProcessFailure failure, std::uint64_t now_ms) {
    Recovery recovery = Recovery::None;
    switch (failure) {
        case ProcessFailure::BrowserExited: recovery = Recovery::Remake; break;
        case ProcessFailure::RendererExited:
        case ProcessFailure::RendererUnresponsive: recovery = Recovery::ReloadPage; break;
        // Returns before recent_ is touched, so these failures use up none of the budget.
        default: return Recovery::None;  // the runtime makes those again itself
    }
    while (!recent_.empty() && now_ms - recent_.front() >= kWindowMs) recent_.pop_front();
    // Recoveries at 0, 10 and 20 seconds are granted and one at 30 gives up. The refusal is not
    // recorded, so at 60 seconds, when the first has dropped out, one is granted again.
    if (recent_.size() >= kLimit) return Recovery::GiveUp;
    recent_.push_back(now_ms);
    return recovery;
}

}  // namespace brimlet
