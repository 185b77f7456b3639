#include "app/update_workers.h"

#include <thread>

namespace brimlet {

// Detached: nothing waits for them, and a stale result is judged by the status it finds.
void ThreadUpdateWorkers::start_check(CheckRequest request) {
    std::thread([http = http_, post = post_, request = std::move(request)] {
        post(UpdateResult{run_check(*http, request)});
    }).detach();
}

void ThreadUpdateWorkers::start_download(DownloadRequest request) {
    std::thread([http = http_, files = files_, post = post_, request = std::move(request)] {
        post(UpdateResult{run_download(*http, *files, request)});
    }).detach();
}

}  // namespace brimlet
