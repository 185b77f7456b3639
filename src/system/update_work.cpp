#include "system/update_work.h"

#include "system/base64.h"
#include "system/ed25519.h"
#include "system/update_version.h"

namespace brimlet {
namespace {

bool succeeded(const HttpResponse& response) {
    return response.received && !response.over_cap && response.status >= 200 && response.status <= 299;
}

}  // namespace

CheckResult run_check(HttpClient& http, const CheckRequest& request) {
    HttpResponse response = http.get(request.feed_url + "?t=" + std::to_string(request.now_seconds), kMaxFeedBytes,
                                     is_allowed_update_address);
    if (!succeeded(response)) return {};
    return {parse_feed(response.body)};
}

DownloadResult run_download(HttpClient& http, Files& files, const DownloadRequest& request) {
    // The feed was checked when it was read; checked again here, this is where they become a
    // request and a file name.
    if (!is_allowed_update_address(request.offer.url) || !is_plain_version(request.offer.version)) return {};
    if (request.temp_folder.empty()) return {};
    std::optional<std::string> signature = decode_base64(request.offer.signature);
    if (!signature || signature->size() != kEd25519SignatureBytes) return {};
    HttpResponse response = http.get(request.offer.url, kMaxDownloadBytes, is_allowed_update_address);
    if (!succeeded(response)) return {};
    if (!ed25519_verify(request.public_key, *signature, response.body)) return {};
    std::string path = request.temp_folder + "\\Brimlet-" + request.offer.version + ".exe";
    if (files.write_file(path, response.body) != 0) return {};
    return {path};
}

}  // namespace brimlet
