#include "app/owned_threads.h"

#include <atomic>
#include <system_error>

namespace brimlet {
namespace {

std::atomic<int> running{0};

}  // namespace

std::thread start_owned_thread(std::function<void()> body) {
    // Counted before the thread exists, so that a count read right after the start sees it.
    ++running;
    try {
        return std::thread([body = std::move(body)] {
            body();
            --running;
        });
    } catch (const std::system_error&) {
        --running;
        throw;
    }
}

int owned_threads_running() { return running.load(); }

}  // namespace brimlet
