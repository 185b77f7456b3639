#include "app/single_instance.h"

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

}  // namespace brimlet
