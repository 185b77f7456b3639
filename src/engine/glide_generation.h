#pragma once
// The one counter shared between threads: every apply and every undo advances it, and a running
// glide stops as soon as it sees it change.
#include <atomic>
#include <cstdint>

namespace brimlet {

extern std::atomic<std::uint64_t> glide_generation;

}  // namespace brimlet
