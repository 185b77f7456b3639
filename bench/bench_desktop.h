#pragma once
// What the window benchmarks need from the system beside the code they measure: fixture
// windows to list, and the least a window listing has to ask the system.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/desktop_types.h"

namespace brimlet::bench {

// Starts one window_fixture per list of window specs and waits until all windows are open.
// The windows stay open while the result lives; nothing (with `error` set) when one fails.
// With `distinct_executables`, each process runs from a copy of the fixture of its own name,
// so that each is an application of its own.
std::shared_ptr<void> open_fixture_windows(const std::vector<std::vector<std::string>>& specs_per_process,
                                           std::string& error, bool distinct_executables = false);

// Every outer rectangle each fixture window took since it was shown, with the moment it took it
// (WM_WINDOWPOSCHANGED, performance counter in microseconds), from the fixtures opened above.
struct TimedRect {
    long long at_us;
    PixelRect outer;
};
std::map<WindowHandle, std::vector<TimedRect>> fixture_positions(const std::shared_ptr<void>& fixtures);

// The system calls current_windows is required to make, straight on Win32 with nothing of ours
// around them: the screens (monitors, display paths with both device requests, the lower-cased
// SHA-256 of each id), every filter call for every window in the filter's order and stopping where
// it stops, one process query per process, the visible bounds, IsZoomed, and one version
// resource read per executable. Returns how many windows it kept, so the work cannot be dropped.
std::size_t baseline_current_windows();

// The screens as list_screens must read them (the first step of the baseline above).
std::size_t baseline_screens();

// The floor of enumeration alone, far below what a listing must do: enumerates the top-level
// windows and, for each window in `listed` (known in advance, so choosing them costs no system
// call), reads its title, rectangle and process, opening each process once.
std::size_t floor_listing(const std::unordered_set<WindowHandle>& listed);

}  // namespace brimlet::bench
