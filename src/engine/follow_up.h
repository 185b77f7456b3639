#pragma once
// Work the program schedules for itself. A follow-up is data so that it can be compared with the
// current sequence number and dropped when stale.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/apply_records.h"

namespace brimlet {

enum class FollowUpKind : std::uint8_t {
    DisplaySettled = 0,
    WakeSettled = 1,
    LaunchWait = 2,
    PlacementPass = 3,
    VerifyPass = 4,
    // A placement pass carried out away from the event loop, reporting what it placed.
    Placed = 5,
};

// Nothing for the settle steps; LaunchWait carries the executable path, PlacementPass its
// assignments, Placed and VerifyPass the windows placed.
using FollowUpPayload =
    std::variant<std::monostate, std::string, std::vector<Assignment>, std::vector<PlacedWindow>>;

struct FollowUp {
    FollowUpKind kind = FollowUpKind::DisplaySettled;
    std::uint64_t seq = 0;
    FollowUpPayload payload;
    friend bool operator==(const FollowUp&, const FollowUp&) = default;
};

}  // namespace brimlet
