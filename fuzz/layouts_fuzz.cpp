// The layouts file reader on any bytes. Whatever it accepts must write out as valid UTF-8 that
// reads back to the same store and writes the very same text again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/layout_json.h"
#include "text/utf8.h"
#include "property.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto store = brimlet::parse_store(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!store) return 0;
    const std::string text = brimlet::serialise_store(*store);
    FUZZ_REQUIRE(brimlet::is_valid_utf8(text));
    auto again = brimlet::parse_store(text);
    FUZZ_REQUIRE(again.has_value());
    FUZZ_REQUIRE(*again == *store);
    FUZZ_REQUIRE(brimlet::serialise_store(*again) == text);
    return 0;
}
