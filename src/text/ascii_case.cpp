/*
 * Folds only A to Z by byte value, without a locale, so the bytes of non-ASCII UTF-8 characters
 * pass through unchanged.
 */
#include "text/ascii_case.h"

#include <algorithm>

namespace brimlet {
namespace {

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

bool ascii_iequals(std::string_view a, std::string_view b) {
    // Equal sizes keep std::equal from reading past b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return lower_ascii(x) == lower_ascii(y); });
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower_ascii(c);
    return out;
}

}  // namespace brimlet
