#pragma once
// The pages' own host, and the decoding of what the pages put into addresses.
#include <string>
#include <string_view>

namespace brimlet {

inline constexpr std::string_view kPageOrigin = "http://brimlet.localhost";
inline constexpr std::string_view kMainPageAddress = "http://brimlet.localhost/index.html";
inline constexpr std::string_view kToastPageAddress = "http://brimlet.localhost/toast.html";

// Every "%" followed by two hexadecimal digits becomes that byte; anything else, a "%" without
// two digits after it included, is copied unchanged.
std::string percent_decode(std::string_view text);

}  // namespace brimlet
