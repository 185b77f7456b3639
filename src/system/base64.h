#pragma once
// Standard Base64 (RFC 4648 section 4, with padding), read strictly: the update feed's
// signature and the built-in public key are written this way.
#include <optional>
#include <string>
#include <string_view>

namespace brimlet {

// Nothing unless the text is whole groups of four alphabet characters, with one or two "=" only
// at the very end and no bits set after the last byte (so each byte string has one spelling).
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace brimlet
