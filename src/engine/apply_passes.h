#pragma once
// The later stages of an arrangement, each a follow-up that comes back as an event: waiting for
// a started application's windows, the exact placement after the glide, and the check half a
// second later. Each drops itself when a newer apply or an undo has moved apply_seq on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/desktop.h"
#include "engine/effect.h"
#include "engine/engine.h"

namespace brimlet {

Effects handle_launch_wait(Engine& engine, Desktop& desktop, std::uint64_t seq, const std::string& exe);
Effects handle_placement_pass(Engine& engine, Desktop& desktop, std::uint64_t seq,
                              const std::vector<Assignment>& assignments);
Effects handle_verify_pass(Engine& engine, Desktop& desktop, std::uint64_t seq,
                           const std::vector<PlacedWindow>& placed);

// The moves of the two passes, which wait on the windows' applications: they touch nothing but
// the desktop, so that they can run away from the event loop. Each stops before the next window
// once `still_current` is false (a newer apply or an undo has the windows). `screens` is the
// reading the passes running together share.
using StillCurrent = std::function<bool()>;
std::vector<PlacedWindow> place_assignments(Desktop& desktop, const std::vector<Assignment>& assignments,
                                            const std::vector<Screen>& screens, const StillCurrent& still_current);
void verify_placements(Desktop& desktop, const std::vector<PlacedWindow>& placed, const std::vector<Screen>& screens,
                       const StillCurrent& still_current);
// What placement reports back (a Placed follow-up): its verify pass half a second later.
Effects handle_placed(Engine& engine, std::uint64_t seq, std::vector<PlacedWindow> placed);

// Hands a LaunchWait, PlacementPass, VerifyPass or Placed follow-up to its handler; no effects
// for any other kind or for a payload of the wrong type.
Effects handle_apply_follow_up(Engine& engine, Desktop& desktop, const FollowUp& follow_up);

}  // namespace brimlet
