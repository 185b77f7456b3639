#pragma once
// What the window benchmarks need from the system beside the code they measure: fixture
// windows to list, and the least a window listing has to ask the system.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/desktop_types.h"

namespace brimlet::bench {

// Starts one window_fixture per list of window specs and waits until all windows are open.
// The windows stay open while the result lives; nothing (with `error` set) when one fails.
std::shared_ptr<void> open_fixture_windows(const std::vector<std::vector<std::string>>& specs_per_process,
                                           std::string& error);

// Enumerates the top-level windows and, for each window in `listed` (the windows a real listing
// keeps, known in advance so choosing them costs no system call), reads its title, rectangle and
// process, opening each process once. Returns how many it read, so the work cannot be dropped.
std::size_t baseline_listing(const std::unordered_set<WindowHandle>& listed);

}  // namespace brimlet::bench
