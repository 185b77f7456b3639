#include "app/glide_thread.h"

#include <system_error>
#include <thread>

namespace brimlet {

bool ThreadGlideStarter::start(GlidePlan plan) {
    try {
        std::thread([plan = std::move(plan), &desktop = desktop_, &shell = shell_] {
            std::unique_ptr<GlideClock> clock = make_glide_clock();
            run_glide(plan, desktop, *clock, [&](FollowUp f) { shell.post_after(0, std::move(f)); });
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;  // no thread: the caller delivers the follow-ups at once
    }
}

}  // namespace brimlet
