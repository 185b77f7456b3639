#pragma once
// The fields of the pages' messages, read with the pages' defaults. Both readers take any text:
// they never recurse on its nesting, and every text field comes back as valid UTF-8 (invalid
// sequences, escaped lone surrogates included, read as U+FFFD).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/layout_records.h"

namespace brimlet {

struct PageRequest {
    std::string action;
    std::string name;
    std::string new_name;
    std::string bundle_id;
    std::string url;
    std::string screen;
    std::uint64_t index = 0;
    Unit unit;
};

// Nothing for invalid JSON or a missing or non-string "action". Strings of another type read as
// empty; "index" is read as an unsigned integer (anything else gives 0); missing numbers are 0.
std::optional<PageRequest> parse_page_message(std::string_view json);

// A toast page message: the action and, for "size", the card's size in CSS pixels.
struct ToastRequest {
    std::string action;
    std::int32_t w = 420;
    std::int32_t h = 100;
};

// As parse_page_message; "w" and "h" default to 420 and 100 when missing or not numbers, and
// are rounded up and clamped to the 32-bit signed range.
std::optional<ToastRequest> parse_toast_message(std::string_view json);

}  // namespace brimlet
