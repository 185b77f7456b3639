#pragma once
// The network and the worker threads of updating, as tests need them: an HTTP client answering
// from a table, and workers that only record what they were asked to start.
#include <map>
#include <string>
#include <vector>

#include "system/http_client.h"
#include "system/updater.h"

namespace brimlet::testing {

class FakeHttp final : public HttpClient {
public:
    // Answers from the table; a redirect is followed as the real client follows it. `requests`
    // holds every address asked, the ones redirects led to included.
    HttpResponse get(const std::string& url, std::uint64_t max_bytes, const AddressRule& allowed) override {
        caps.push_back(max_bytes);
        if (!allowed || !allowed(url)) return {};
        std::string at = url;
        for (int redirect = 0;; ++redirect) {
            requests.push_back(at);
            auto it = responses.find(at);
            if (it == responses.end()) return {};  // no connection
            HttpResponse response = it->second;
            if (is_redirect_status(response.status)) {
                auto next = redirect_target(at, locations[at], allowed);
                if (!next || redirect == kMaxRedirects) return {};
                at = *next;
                continue;
            }
            if (response.body.size() > max_bytes) {
                response.body.resize(max_bytes);
                response.over_cap = true;
            }
            return response;
        }
    }
    void serve(const std::string& url, std::string body, std::uint32_t status = 200) {
        responses[url] = HttpResponse{true, status, std::move(body), false};
    }
    void redirect(const std::string& url, const std::string& location, std::uint32_t status = 302) {
        responses[url] = HttpResponse{true, status, "", false};
        locations[url] = location;
    }

    std::map<std::string, HttpResponse> responses;
    std::map<std::string, std::string> locations;
    std::vector<std::string> requests;
    std::vector<std::uint64_t> caps;
};

class RecordingWorkers final : public UpdateWorkers {
public:
    void start_check(CheckRequest request) override { checks.push_back(std::move(request)); }
    void start_download(DownloadRequest request) override { downloads.push_back(std::move(request)); }

    std::vector<CheckRequest> checks;
    std::vector<DownloadRequest> downloads;
};

}  // namespace brimlet::testing
