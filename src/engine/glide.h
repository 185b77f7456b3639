#pragma once
// The glide: windows gather in the middle of their target screens, then fly out one after
// another, clockwise, at 60 frames per second on a thread of their own. When it ends the glide
// hands its follow-ups (the placement passes) back to the main thread.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/apply_records.h"
#include "engine/desktop.h"
#include "engine/follow_up.h"

namespace brimlet {

// Everything one glide thread needs; it owns its copy and never touches the engine.
struct GlidePlan {
    std::vector<GlideMove> moves;
    std::vector<std::size_t> order;  // indices into moves, in fly-out order
    std::vector<PixelRect> gather;   // by move
    std::vector<FollowUp> follow_ups;
    std::uint64_t generation = 0;    // glide_generation when it was planned
    double stagger_s = 0;
    double total_s = 0;
};

// The combined moves, follow-ups and demo flag of one effect list, as a glide to run; nothing
// when the follow-ups are to be delivered at once: no moves, every move within 2 pixels (unless
// demo), or client-area animations turned off in the system.
std::optional<GlidePlan> plan_glide(std::vector<GlideMove> moves, std::vector<FollowUp> follow_ups, bool demo,
                                    std::uint64_t generation, Desktop& desktop);

// Time and waiting for the glide thread, so that its pacing can be tested without waiting.
class GlideClock {
public:
    virtual ~GlideClock() = default;
    virtual std::chrono::steady_clock::time_point now() = 0;
    // Returns at once when `when` has passed.
    virtual void sleep_until(std::chrono::steady_clock::time_point when) = 0;
};

// Called from the glide thread: must hand the follow-up to the main thread.
using PostFollowUp = std::function<void(FollowUp)>;

// The thread body. Stops, posting nothing, as soon as glide_generation is no longer the plan's;
// it looks before every window it moves, so a frame in progress moves no window after that.
void run_glide(const GlidePlan& plan, Desktop& desktop, GlideClock& clock, const PostFollowUp& post);

// Starts glide threads; false when a thread cannot be started (the caller then delivers the
// follow-ups at once). A glide planned under an older generation is over before a newer one
// starts.
class GlideStarter {
public:
    virtual ~GlideStarter() = default;
    virtual bool start(GlidePlan plan) = 0;
    // Ends every running glide and returns once none of them moves a window any more (within a
    // frame): undo calls it before it moves anything.
    virtual void stop() = 0;
    // Returns once the glides planned under an older generation than the current one have
    // stopped (within a frame); the current ones run on. Placement calls it before it moves.
    virtual void finish_stale() = 0;
};

}  // namespace brimlet
