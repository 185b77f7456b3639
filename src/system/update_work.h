#pragma once
// The network half of updating, run on worker threads: each takes copies of what it needs and
// returns one result for the main thread.
#include <cstdint>
#include <optional>
#include <string>

#include "system/files.h"
#include "system/http_client.h"
#include "system/update_feed.h"

namespace brimlet {

struct CheckRequest {
    std::string feed_url;
    std::int64_t now_seconds = 0;  // asked for as "?t=", so no cache answers
};

struct CheckResult {
    std::optional<Feed> feed;  // nothing: the check failed
    friend bool operator==(const CheckResult&, const CheckResult&) = default;
};

struct DownloadRequest {
    Feed offer;
    std::string public_key;  // 32 bytes
    std::string temp_folder;
};

struct DownloadResult {
    std::optional<std::string> path;  // the verified file; nothing: the download failed
    friend bool operator==(const DownloadResult&, const DownloadResult&) = default;
};

// The largest update file read: 200 MiB.
inline constexpr std::uint64_t kMaxDownloadBytes = 209'715'200;

CheckResult run_check(HttpClient& http, const CheckRequest& request);

// Downloads, verifies the signature over every byte and only then writes the file as
// "Brimlet-" + version + ".exe" in the temporary folder.
DownloadResult run_download(HttpClient& http, Files& files, const DownloadRequest& request);

}  // namespace brimlet
