#pragma once
// Bytes from the operating system's cryptographically secure generator.
#include <cstdint>
#include <span>

namespace brimlet {

// False when the system could not fill the buffer.
bool secure_random_bytes(std::span<std::uint8_t> out);

}  // namespace brimlet
