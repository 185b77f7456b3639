// The pages' message readers on any bytes: they must not crash, and every text they keep is
// valid UTF-8.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/utf8.h"
#include "property.h"
#include "web/page_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brimlet;
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    if (auto r = parse_page_message(json)) {
        for (const std::string* text : {&r->action, &r->name, &r->new_name, &r->bundle_id, &r->url, &r->screen}) {
            FUZZ_REQUIRE(is_valid_utf8(*text));
        }
        FUZZ_REQUIRE(!std::isnan(r->unit.x) && !std::isnan(r->unit.y) && !std::isnan(r->unit.w) &&
                     !std::isnan(r->unit.h));
    }
    if (auto t = parse_toast_message(json)) FUZZ_REQUIRE(is_valid_utf8(t->action));
    return 0;
}
