/*
 * Starts a thread for each glide and joins it once its shared done flag is set or the generation
 * it was started with is no longer current.
 */
#include "app/glide_thread.h"

#include <algorithm>
#include <system_error>

#include "app/owned_threads.h"
#include "engine/glide_generation.h"

namespace brimlet {

bool ThreadGlideStarter::start(GlidePlan plan) {
    join_finished_and_stale();
    auto done = std::make_shared<std::atomic<bool>>(false);
    const std::uint64_t generation = plan.generation;
    try {
        std::thread thread = start_owned_thread([plan = std::move(plan), done, &desktop = desktop_, &shell = shell_] {
            std::unique_ptr<GlideClock> clock = make_glide_clock();
            run_glide(plan, desktop, *clock, [&](FollowUp f) { shell.post_after(0, std::move(f)); });
            done->store(true);
        });
        running_.push_back({std::move(thread), generation, std::move(done)});
        return true;
    } catch (const std::system_error&) {
        return false;  // no thread: the caller delivers the follow-ups at once
    }
}

void ThreadGlideStarter::stop() {
    // Raised before joining: if the generation was 7 it becomes 8, so an unfinished glide of 7
    // counts as stale and is waited for too.
    ++glide_generation;
    join_finished_and_stale();
}

void ThreadGlideStarter::join_finished_and_stale() {
    const std::uint64_t current = glide_generation.load();
    auto joinable_now = [current](const Running& r) { return r.done->load() || r.generation != current; };
    for (Running& r : running_)
        if (joinable_now(r)) r.thread.join();
    // A joined thread is no longer joinable, which marks its entry for removal; destroying a
    // joinable one would terminate the program.
    std::erase_if(running_, [](const Running& r) { return !r.thread.joinable(); });
}

}  // namespace brimlet
