#pragma once
// Text from outside (page messages, page addresses) made valid UTF-8 before anything keeps it.
#include <string>
#include <string_view>

namespace brimlet {

// Each invalid sequence (a stray byte, a truncated or overlong form, an encoded surrogate, a
// value above U+10FFFF) becomes U+FFFD; valid text comes back unchanged.
std::string repair_utf8(std::string_view text);

}  // namespace brimlet
