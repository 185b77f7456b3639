#pragma once
// The page server: the two embedded documents and the app icons, by request path.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimlet {

struct PageResponse {
    int status = 404;
    std::string_view content_type;       // the one header a response carries
    std::string_view document;           // an embedded page, served from where it lies
    std::vector<std::uint8_t> icon_png;  // or an icon's bytes

    std::string_view body() const {
        if (!icon_png.empty()) return {reinterpret_cast<const char*>(icon_png.data()), icon_png.size()};
        return document;
    }
};

// An app's icon as PNG bytes by icon id (app_icon_png over the system, a fake in tests).
using IconSource = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& id)>;

// `target` is the request's path, with any query after it (which is ignored).
PageResponse serve_page_request(std::string_view target, const IconSource& icons);

// The path and query of an address on the pages' own host; nothing for any other address.
std::optional<std::string_view> page_target_of(std::string_view url);

}  // namespace brimlet
