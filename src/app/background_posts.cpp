#include "app/background_posts.h"

#include <system_error>
#include <thread>

namespace brimlet {
namespace {

template <class Work>
bool start_detached(Work work) {
    try {
        std::thread(std::move(work)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace

bool post_after(std::shared_ptr<EventProxy> proxy, std::chrono::milliseconds delay, AppEvent event) {
    return start_detached([proxy = std::move(proxy), delay, event = std::move(event)]() mutable {
        std::this_thread::sleep_for(delay);
        proxy->post(std::move(event));
    });
}

bool start_repeating_timer(std::shared_ptr<EventProxy> proxy, std::uint8_t id, std::chrono::milliseconds first,
                           std::chrono::milliseconds period) {
    return start_detached([proxy = std::move(proxy), id, first, period] {
        // Deadlines, not sleeps added up, so the ticks do not drift by the time a post takes.
        auto next = std::chrono::steady_clock::now() + first;
        for (;;) {
            std::this_thread::sleep_until(next);
            proxy->post(Timer{id});
            next += period;
        }
    });
}

}  // namespace brimlet
