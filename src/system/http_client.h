#pragma once
// GET over HTTP(S) with a cap on what is read: the update feed and update files come from the
// network. WinHTTP implements it (with time-outs, an overall deadline and a minimum rate, so
// neither a dead nor a trickling server holds a request for long); tests use a fake. Safe to
// call from any thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brimlet {

struct HttpResponse {
    bool received = false;   // a response arrived (false: no connection, time-out, cut off, refused)
    std::uint32_t status = 0;
    std::string body;        // at most the cap
    bool over_cap = false;   // the body was longer than the cap; the rest was not read
};

// The addresses a request may be sent to: the one asked for and every one a redirect leads to.
using AddressRule = std::function<bool(std::string_view url)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Follows redirects itself, each only when `allowed` passes where it leads (never from
    // https to http), at most kMaxRedirects of them.
    virtual HttpResponse get(const std::string& url, std::uint64_t max_bytes, const AddressRule& allowed) = 0;
};

inline constexpr int kMaxRedirects = 5;

bool is_redirect_status(std::uint32_t status);

// Where a redirect's Location leads from `from`: an absolute address; "//host…" in from's
// scheme; "/path" on from's host; anything else beside from's path. Nothing when it may not be
// followed.
std::optional<std::string> redirect_target(std::string_view from, std::string_view location,
                                           const AddressRule& allowed);

// A request ends when it has run for `overall_ms`, or once `grace_ms` have passed while it has
// brought less than `min_bytes_per_second` on average.
struct TransferLimits {
    std::uint32_t overall_ms = 15 * 60 * 1000;
    std::uint32_t min_bytes_per_second = 2048;
    std::uint32_t grace_ms = 30'000;
};

bool transfer_overdue(const TransferLimits& limits, std::uint64_t elapsed_ms, std::uint64_t bytes);

}  // namespace brimlet
