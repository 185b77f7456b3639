#pragma once
// The update feed: one JSON object naming the newest version, where to get it and its signature.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimlet {

struct Feed {
    std::string version;
    std::string url;
    std::string signature;  // standard Base64 of the 64-byte Ed25519 signature
    std::optional<std::string> notes;
    std::optional<std::int64_t> released;  // seconds since 1970
    std::string changes_json = "null";     // passed on to the page as it came (rewritten compactly)
    std::optional<std::vector<std::string>> rollbackFrom;
    friend bool operator==(const Feed&, const Feed&) = default;
};

// The largest feed read; real ones are a few KiB.
inline constexpr std::uint64_t kMaxFeedBytes = 1024 * 1024;

// Nothing unless the body is a JSON object with string "version", "url" and "signature", and
// its optional members have their types (null counts as absent). Members not listed are
// ignored. The version must be plain (it becomes part of a file name) and the url an allowed
// update address.
std::optional<Feed> parse_feed(std::string_view body);

// HTTPS anywhere, plain HTTP only to this machine (127.0.0.1, [::1], localhost): the feed is not
// signed, so over plain HTTP anyone on the way could offer an older signed build.
bool is_allowed_update_address(std::string_view url);

// Whether the feed is to be installed over `current`: newer, or "rollbackFrom" lists `current`.
bool worth_installing(const Feed& feed, std::string_view current);

}  // namespace brimlet
