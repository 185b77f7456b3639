#pragma once
// Text comparisons and trimming shared by the engine and the desktop code.
#include <string>
#include <string_view>

namespace brimlet {

// Equal ignoring case in A-Z/a-z only; every other byte compares exactly.
bool ascii_iequals(std::string_view a, std::string_view b);

std::string ascii_lower(std::string_view s);

// Decodes the UTF-8 code point at byte `i` into `out` and returns its length; a malformed or
// truncated sequence gives U+FFFD and length 1.
std::size_t decode_utf8_at(std::string_view s, std::size_t i, char32_t& out);

// Removes Unicode White_Space characters from both ends of UTF-8 text.
std::string trim_unicode_space(std::string_view s);

}  // namespace brimlet
