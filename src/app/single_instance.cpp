/*
 * Two bounded retry loops that get the attempt and the pause as callbacks, so they touch neither
 * the system nor a clock.
 */
#include "app/single_instance.h"

#include <algorithm>

namespace brimlet {

bool take_instance_mutex(bool wait, const std::function<bool()>& try_create,
                         const std::function<void(std::chrono::milliseconds)>& pause) {
    const int attempts = wait ? kInstanceAttemptsWhenWaiting : 1;
    for (int failed = 0; failed < attempts; ++failed) {
        if (try_create()) return true;
        pause(kInstanceRetryPause);
    }
    return false;
}

bool keep_looking(const std::function<bool()>& look, const std::function<void(std::chrono::milliseconds)>& pause,
                  std::chrono::milliseconds limit) {
    // The division rounds down and one look is added for the start: 5000 ms makes 101 looks with
    // 100 pauses between, and a zero limit still looks once.
    const auto looks = std::max<std::chrono::milliseconds::rep>(1, limit / kHandOverLookPause + 1);
    for (std::chrono::milliseconds::rep n = 0; n < looks; ++n) {
        if (look()) return true;
        if (n + 1 < looks) pause(kHandOverLookPause);
    }
    return false;
}

}  // namespace brimlet
