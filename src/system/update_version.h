#pragma once
// Dotted version numbers as the update feed and the program give them ("1.4", "1.10.2").
#include <string_view>

namespace brimlet {

// Whether `offered` is newer than `current`: both are split at dots, each part read as an
// unsigned decimal number (a part that is not one counts as 0, a missing part as 0), compared
// from the left; the first difference decides, and equal versions are not newer.
bool is_newer_version(std::string_view offered, std::string_view current);

// An offered version becomes part of a file name, so it must be plain: letters, digits, dots
// and hyphens, starting with a digit, without "..".
bool is_plain_version(std::string_view version);

}  // namespace brimlet
