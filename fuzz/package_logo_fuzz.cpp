// The packaged-app logo chooser on any manifest and folder listing. The input is the manifest,
// a NUL, then the folder's entries one a line. A chosen file is one of the entries, and no other
// variant of the logo scores higher.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "property.h"
#include "text/unicode_case.h"
#include "win/package_logo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brimlet;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t nul = input.find('\0');
    std::string_view manifest = input.substr(0, nul);
    std::vector<std::string> entries;
    if (nul != std::string_view::npos) {
        std::string_view listing = input.substr(nul + 1);
        while (!listing.empty()) {
            std::size_t end = listing.find('\n');
            entries.emplace_back(listing.substr(0, end));
            listing = end == std::string_view::npos ? std::string_view() : listing.substr(end + 1);
        }
    }

    auto value = manifest_logo_value(manifest);
    if (value) FUZZ_REQUIRE(value->find('/') == std::string::npos);
    std::string logo = value.value_or(std::string(manifest));
    auto chosen = choose_logo_file(logo, entries);
    if (!chosen) return 0;

    bool listed = false;
    for (const std::string& e : entries) listed = listed || e == *chosen;
    FUZZ_REQUIRE(listed);
    std::string lower_logo = unicode_lower(logo.substr(logo.rfind('\\') == std::string::npos ? 0 : logo.rfind('\\') + 1));
    std::string lower_stem = lower_logo.substr(0, lower_logo.rfind('.'));
    auto best = logo_variant_score(lower_stem, unicode_lower(*chosen));
    FUZZ_REQUIRE(best.has_value());
    for (const std::string& e : entries) {
        auto score = logo_variant_score(lower_stem, unicode_lower(e));
        FUZZ_REQUIRE(!score || *score <= *best);
    }
    return 0;
}
