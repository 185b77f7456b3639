#pragma once
// Runs each glide on a thread of its own, which moves the windows through the desktop and posts
// the glide's follow-ups through the shell when it ends. The threads are joined: a newer glide
// first waits for the stale ones, and stop() (also on destruction) ends and joins them all, so
// none outlives the desktop and the shell it was given.
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/shell.h"
#include "engine/desktop.h"
#include "engine/glide.h"

namespace brimlet {

// The steady clock, with sleeps as precise as the system allows.
std::unique_ptr<GlideClock> make_glide_clock();

class ThreadGlideStarter final : public GlideStarter {
public:
    // `desktop` is used from the glide threads: it must keep no state between calls.
    ThreadGlideStarter(Desktop& desktop, Shell& shell) : desktop_(desktop), shell_(shell) {}
    ~ThreadGlideStarter() override { stop(); }
    ThreadGlideStarter(const ThreadGlideStarter&) = delete;
    ThreadGlideStarter& operator=(const ThreadGlideStarter&) = delete;

    bool start(GlidePlan plan) override;
    void stop() override;
    void finish_stale() override { join_finished_and_stale(); }

    // Threads started and not yet joined (finished ones are joined at the next start or stop).
    std::size_t threads_held() const { return running_.size(); }

private:
    struct Running {
        std::thread thread;
        std::uint64_t generation;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Joins the threads that are done or whose generation is no longer the current one; the
    // latter stop at their next window, so this waits at most one frame.
    void join_finished_and_stale();

    Desktop& desktop_;
    Shell& shell_;
    std::vector<Running> running_;  // only touched on the thread that calls start and stop
};

}  // namespace brimlet
