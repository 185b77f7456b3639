#pragma once
// The thread-safe way into the event loop: any thread posts, the loop's thread takes. The first
// post into an empty queue wakes the loop once; later posts ride on that wake.
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "app/loop_event.h"

namespace brimlet {

class EventProxy {
public:
    // `wake` is called (on the posting thread, without the lock) when the loop has to look.
    explicit EventProxy(std::function<void()> wake) : wake_(std::move(wake)) {}

    void post(AppEvent event) { push(LoopEvent(std::in_place_index<0>, std::move(event))); }
    void post(WindowEvent event) { push(LoopEvent(std::in_place_index<1>, event)); }

    // The oldest event, or nothing; once it returns nothing, the next post wakes the loop again.
    std::optional<LoopEvent> take();

private:
    void push(LoopEvent event);

    std::function<void()> wake_;
    std::mutex mutex_;
    std::deque<LoopEvent> queue_;
    bool wake_pending_ = false;
};

}  // namespace brimlet
