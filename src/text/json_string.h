#pragma once
// Text as a JSON string literal, quotes included, for messages built by hand.
#include <string>
#include <string_view>

namespace brimlet {

// Quotes and control characters escaped; the bytes are copied as given, so pass valid UTF-8.
std::string json_string(std::string_view s);

}  // namespace brimlet
