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
    HttpResponse get(const std::string& url, std::uint64_t max_bytes) override {
        requests.push_back(url);
        caps.push_back(max_bytes);
        auto it = responses.find(url);
        if (it == responses.end()) return {};  // no connection
        HttpResponse response = it->second;
        if (response.body.size() > max_bytes) {
            response.body.resize(max_bytes);
            response.over_cap = true;
        }
        return response;
    }
    void serve(const std::string& url, std::string body, std::uint32_t status = 200) {
        responses[url] = HttpResponse{true, status, std::move(body), false};
    }

    std::map<std::string, HttpResponse> responses;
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
