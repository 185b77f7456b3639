#pragma once
// The text a second start hands to the running instance in WM_COPYDATA: UTF-16 with its NUL.
#include <cstddef>
#include <string>
#include <string_view>

namespace brimlet {

// The longest text read from a hand-over; a command line cannot be longer.
inline constexpr std::size_t kHandOverMaxUnits = 32767;

// What the running instance reads from the bytes it was sent: at most bytes.size() / 2 units
// (and kHandOverMaxUnits), up to the first NUL; invalid UTF-16 becomes U+FFFD.
std::string decode_hand_over(std::string_view bytes);

// What a second start sends: the text as UTF-16 with a terminating NUL.
std::u16string encode_hand_over(const std::string& text);

}  // namespace brimlet
