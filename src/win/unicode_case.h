#pragma once
// Full Unicode lower-casing of UTF-8 text: ICU natively, the system's case tables on Windows.
#include <string>
#include <string_view>

namespace brimlet {

// Malformed UTF-8 is read as U+FFFD; a failure of the case mapping leaves the text as it was.
std::string unicode_lower(std::string_view utf8);

}  // namespace brimlet
