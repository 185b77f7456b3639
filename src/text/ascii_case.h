#pragma once
// Case rules for ASCII letters alone, where paths and names compare as Windows compares them.
#include <string>
#include <string_view>

namespace brimlet {

// Equal ignoring case in A-Z/a-z only; every other byte compares exactly.
bool ascii_iequals(std::string_view a, std::string_view b);

std::string ascii_lower(std::string_view s);

}  // namespace brimlet
