#pragma once
// SHA-256 through libgcrypt.
#include <string>
#include <string_view>

namespace brimlet {

// The digest as 64 lowercase hexadecimal characters.
std::string sha256_hex(std::string_view bytes);

}  // namespace brimlet
