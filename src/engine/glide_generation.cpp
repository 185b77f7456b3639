#include "engine/glide_generation.h"

namespace brimlet {

// Sequentially consistent: the default ordering of every operation on it.
std::atomic<std::uint64_t> glide_generation{0};

}  // namespace brimlet
