#pragma once
// GET over HTTP(S) with a cap on what is read: the update feed and update files come from the
// network. WinHTTP implements it (with time-outs, so a dead server ends the request); tests use
// a fake. Safe to call from any thread.
#include <cstdint>
#include <string>

namespace brimlet {

struct HttpResponse {
    bool received = false;   // a response arrived (false: no connection, time-out, cut off)
    std::uint32_t status = 0;
    std::string body;        // at most the cap
    bool over_cap = false;   // the body was longer than the cap; the rest was not read
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual HttpResponse get(const std::string& url, std::uint64_t max_bytes) = 0;
};

}  // namespace brimlet
