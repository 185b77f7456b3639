#pragma once
// HttpClient over WinHTTP: one session per request, so any thread may call it at any time.
#include <cstdint>

#include "system/http_client.h"

namespace brimlet {

// Each limits one step: a server that accepts and then never answers ends the request after
// `receive_ms`, one that is not there after `connect_ms`. `transfer` bounds the whole request,
// redirects included, however the server paces its bytes.
struct HttpTimeouts {
    int resolve_ms = 15'000;
    int connect_ms = 15'000;
    int send_ms = 30'000;
    int receive_ms = 30'000;
    TransferLimits transfer;
};

class WinHttpClient final : public HttpClient {
public:
    explicit WinHttpClient(HttpTimeouts timeouts = {}) : timeouts_(timeouts) {}
    HttpResponse get(const std::string& url, std::uint64_t max_bytes, const AddressRule& allowed) override;

private:
    HttpTimeouts timeouts_;
};

}  // namespace brimlet
