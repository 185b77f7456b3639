#include "web/page_server.h"

#include "text/utf8.h"
#include "web/embedded_pages.h"
#include "web/page_address.h"

namespace brimlet {
namespace {

constexpr std::string_view kHtml = "text/html; charset=utf-8";
constexpr std::string_view kPng = "image/png";
constexpr std::string_view kText = "text/plain";
constexpr std::string_view kIconPrefix = "/icon/";

PageResponse document(std::string_view page) { return {200, kHtml, page, {}}; }

}  // namespace

PageResponse serve_page_request(std::string_view target, const IconSource& icons) {
    std::string_view path = target.substr(0, target.find_first_of("?#"));
    if (path.empty()) path = "/";
    if (path == "/index.html") return document(main_page_document());
    if (path == "/toast.html") return document(toast_page_document());
    if (path == "/") return document(main_page_document());
    if (path.starts_with(kIconPrefix)) {
        std::string id = to_valid_utf8(percent_decode(path.substr(kIconPrefix.size())));
        auto png = icons ? icons(id) : std::nullopt;
        if (png && !png->empty()) return {200, kPng, {}, std::move(*png)};
        return {404, kPng, {}, {}};
    }
    return {404, kText, {}, {}};
}

std::optional<std::string_view> page_target_of(std::string_view url) {
    if (!url.starts_with(kPageOrigin)) return std::nullopt;
    std::string_view rest = url.substr(kPageOrigin.size());
    if (!rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#') return std::nullopt;
    return rest;
}

}  // namespace brimlet
