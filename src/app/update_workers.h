#pragma once
// The update checks and downloads on short-lived threads of their own. Each owns copies of what
// it needs and ends by posting one UpdateResult to the event loop.
#include <functional>

#include "app/app_event.h"
#include "system/files.h"
#include "system/http_client.h"
#include "system/updater.h"

namespace brimlet {

class ThreadUpdateWorkers final : public UpdateWorkers {
public:
    // `post` must be safe to call from any thread (the event-loop proxy is). The client and the
    // files must outlive every thread: the program's live as long as the process.
    using Post = std::function<void(AppEvent)>;
    ThreadUpdateWorkers(HttpClient& http, Files& files, Post post) : http_(http), files_(files), post_(std::move(post)) {}

    void start_check(CheckRequest request) override;
    void start_download(DownloadRequest request) override;

private:
    HttpClient& http_;
    Files& files_;
    Post post_;
};

}  // namespace brimlet
