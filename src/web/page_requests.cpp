#include "web/page_requests.h"

#include "web/navigation.h"

namespace brimlet {

std::string_view status_reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        default: break;
    }
    return "Internal Server Error";
}

RequestAnswer answer_page_request(std::string_view url, const IconSource& icons) {
    if (auto target = page_target_of(url)) {
        PageResponse response = serve_page_request(*target, icons);
        const std::string_view reason = status_reason(response.status);
        return {std::move(response), reason};
    }
    return {PageResponse{403, {}, {}, {}}, status_reason(403)};
}

RequestAnswer failed_request_answer() { return {PageResponse{500, {}, {}, {}}, status_reason(500)}; }

bool is_own_page_source(std::string_view source) {
    // The same rule that keeps a page's own navigations on its host.
    return decide_navigation(LinkPolicy::BlockOutside, source).allow;
}

}  // namespace brimlet
