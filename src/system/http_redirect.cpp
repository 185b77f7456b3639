#include "system/http_client.h"

namespace brimlet {
namespace {

// "scheme://authority" of an absolute address, or nothing.
std::optional<std::string_view> origin_of(std::string_view url) {
    std::size_t scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos) return std::nullopt;
    std::size_t authority_end = url.find_first_of("/?#", scheme_end + 3);
    return url.substr(0, authority_end == std::string_view::npos ? url.size() : authority_end);
}

bool is_absolute(std::string_view location) {
    std::size_t colon = location.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    for (char c : location.substr(0, colon)) {
        const bool scheme_char = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                 c == '+' || c == '-' || c == '.';
        if (!scheme_char) return false;
    }
    return true;
}

}  // namespace

bool is_redirect_status(std::uint32_t status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<std::string> redirect_target(std::string_view from, std::string_view location,
                                           const AddressRule& allowed) {
    auto origin = origin_of(from);
    if (!origin || location.empty()) return std::nullopt;
    std::string target;
    if (is_absolute(location)) {
        target = location;
    } else if (location.starts_with("//")) {
        target = std::string(from.substr(0, from.find("://") + 1)) + std::string(location);
    } else if (location.starts_with("/")) {
        target = std::string(*origin) + std::string(location);
    } else {
        std::string_view path = from.substr(origin->size());
        path = path.substr(0, path.find_first_of("?#"));
        std::size_t slash = path.rfind('/');
        target = std::string(*origin) + std::string(slash == std::string_view::npos ? "/" : path.substr(0, slash + 1)) +
                 std::string(location);
    }
    if (from.starts_with("https://") && !target.starts_with("https://")) return std::nullopt;
    if (!allowed || !allowed(target)) return std::nullopt;
    return target;
}

bool transfer_overdue(const TransferLimits& limits, std::uint64_t elapsed_ms, std::uint64_t bytes) {
    if (elapsed_ms >= limits.overall_ms) return true;
    if (elapsed_ms < limits.grace_ms) return false;
    return bytes * 1000 < static_cast<std::uint64_t>(limits.min_bytes_per_second) * elapsed_ms;
}

}  // namespace brimlet
