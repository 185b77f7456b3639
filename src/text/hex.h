#pragma once
// Bytes as hexadecimal text.
#include <cstdint>
#include <span>
#include <string>

namespace brimlet {

// Two lowercase digits per byte, high half first.
std::string to_hex(std::span<const std::uint8_t> bytes);

}  // namespace brimlet
