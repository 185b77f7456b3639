#pragma once
// The update checks and downloads on short-lived threads of their own. Each owns copies of what
// it needs and ends by posting one UpdateResult to the event loop.
#include <functional>
#include <memory>

#include "app/app_event.h"
#include "system/files.h"
#include "system/http_client.h"
#include "system/updater.h"

namespace brimlet {

class ThreadUpdateWorkers final : public UpdateWorkers {
public:
    // `post` must be safe to call from any thread (the event-loop proxy is). Each thread shares
    // the client and the files, so they live as long as the last thread that uses them, even
    // past the end of the event loop.
    using Post = std::function<void(AppEvent)>;
    ThreadUpdateWorkers(std::shared_ptr<HttpClient> http, std::shared_ptr<Files> files, Post post)
        : http_(std::move(http)), files_(std::move(files)), post_(std::move(post)) {}

    void start_check(CheckRequest request) override;
    void start_download(DownloadRequest request) override;

private:
    std::shared_ptr<HttpClient> http_;
    std::shared_ptr<Files> files_;
    Post post_;
};

}  // namespace brimlet
