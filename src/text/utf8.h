#pragma once
// UTF-8: the one decoder, validation, repair and trimming.
#include <string>
#include <string_view>

namespace brimlet {

// The one UTF-8 decoder. Decodes the code point at byte `i` into `out` and returns its length,
// never 0. Anything but a well-formed sequence (a stray continuation byte, a truncated sequence,
// an overlong form, a surrogate, a value above U+10FFFF) gives U+FFFD and length 1.
std::size_t decode_utf8_at(std::string_view s, std::size_t i, char32_t& out);

bool is_valid_utf8(std::string_view s);

// The text with each invalid byte replaced by U+FFFD.
std::string to_valid_utf8(std::string_view s);

// Removes Unicode White_Space characters from both ends of UTF-8 text.
std::string trim_unicode_space(std::string_view s);

}  // namespace brimlet
