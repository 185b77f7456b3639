#pragma once
// Runs commands on the host from inside a running Windows test: scripts/rig/screens to change
// the rig's screens, xdotool to type on the rig's display.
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

// A host program and its arguments (each quoted for the shell), with the rig's environment.
std::optional<HostResult> run_on_host(const std::string& program, const std::vector<std::string>& args);

}  // namespace brimlet::testing
