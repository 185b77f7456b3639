#pragma once
// Runs each glide on a detached thread of its own, which moves the windows through the desktop
// and posts the glide's follow-ups through the shell when it ends.
#include <memory>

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
    bool start(GlidePlan plan) override;

private:
    Desktop& desktop_;
    Shell& shell_;
};

}  // namespace brimlet
