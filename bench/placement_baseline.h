#pragma once
// The system calls a placement pass cannot do without, straight on Win32: the screens once, and
// for each window whether it exists and is hung, its bounds (frame bounds and rectangle), whether
// it is maximised, the two monitor lookups of the cross-screen rule, the move-only step when the
// screens differ, the one SetWindowPos, and the read-back of where it went.
#include <cstddef>
#include <utility>
#include <vector>

#include "bench_desktop.h"
#include "engine/desktop_types.h"

namespace brimlet::bench {

// Returns how many windows ended at their target's corner, so the work cannot be dropped.
std::size_t baseline_placement(const std::vector<std::pair<WindowHandle, PixelRect>>& targets);

// The floor, far below what a placement must do: one SetWindowPos per window to its target taken
// as the outer rectangle, and nothing else.
std::size_t floor_set_window_pos(const std::vector<std::pair<WindowHandle, PixelRect>>& targets);

}  // namespace brimlet::bench
