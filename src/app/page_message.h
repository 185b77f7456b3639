#pragma once
// The fields of a main-page message, read with the page's defaults.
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

}  // namespace brimlet
