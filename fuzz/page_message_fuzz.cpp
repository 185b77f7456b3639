// The main page's message reader on any bytes: it must not crash, and what it keeps is text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/page_message.h"
#include "property.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto request = brimlet::parse_page_message(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!request) return 0;
    const brimlet::Unit& u = request->unit;
    FUZZ_REQUIRE(!std::isnan(u.x) && !std::isnan(u.y) && !std::isnan(u.w) && !std::isnan(u.h));
    return 0;
}
