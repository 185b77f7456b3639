#pragma once
// Changes the rig's screens from inside a running Windows test, by running scripts/rig/screens
// on the host.
#include <optional>
#include <string>
#include <vector>

namespace brimlet::testing {

struct HostResult {
    int exit_code = -1;
    std::string output;  // stdout and stderr together
};

// scripts/rig/screens with these arguments; returns once it has finished (Wine then reports the
// new screens). Nothing when it cannot be started or does not finish within a minute.
std::optional<HostResult> rig_screens(const std::vector<std::string>& args);

}  // namespace brimlet::testing
