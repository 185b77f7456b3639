#pragma once
// Keeps the placement work the dispatcher hands over, for the test to run when it chooses.
#include <utility>
#include <vector>

#include "app/placement_runner.h"

namespace brimlet::testing {

class RecordingPlacements : public PlacementRunner {
public:
    std::vector<std::pair<std::uint32_t, Work>> runs;  // by process, in the order given
    void run(std::uint32_t process, Work work) override { runs.emplace_back(process, std::move(work)); }
};

}  // namespace brimlet::testing
