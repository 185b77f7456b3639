// The update feed reader on any body, as the network may send it. A feed it accepts names a
// plain version and an allowed address, and passes "changes" on as JSON that reads back; the
// version order it then applies is a strict order.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "property.h"
#include "system/base64.h"
#include "system/update_feed.h"
#include "system/update_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brimlet;
    std::string_view body(reinterpret_cast<const char*>(data), size);
    auto feed = parse_feed(body);
    if (!feed) return 0;
    FUZZ_REQUIRE(is_plain_version(feed->version));
    FUZZ_REQUIRE(is_allowed_update_address(feed->url));
    rapidjson::Document changes;
    changes.Parse<rapidjson::kParseIterativeFlag>(feed->changes_json.data(), feed->changes_json.size());
    FUZZ_REQUIRE(!changes.HasParseError());
    if (auto signature = decode_base64(feed->signature)) FUZZ_REQUIRE(signature->size() <= feed->signature.size());
    if (feed->rollbackFrom) {
        for (const std::string& other : *feed->rollbackFrom) {
            FUZZ_REQUIRE(!(is_newer_version(feed->version, other) && is_newer_version(other, feed->version)));
            FUZZ_REQUIRE(!is_newer_version(other, other));
        }
    }
    return 0;
}
