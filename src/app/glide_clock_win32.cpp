#include <windows.h>

#include <thread>

#include "app/glide_thread.h"

namespace brimlet {
namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// Sleep rounds up to the system's timer tick (15.6 ms by default), a whole frame; a
// high-resolution waitable timer (Windows 10 1803 and later) wakes within a millisecond.
class WaitableTimerClock final : public GlideClock {
public:
    WaitableTimerClock()
        : timer_(CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS)) {}
    ~WaitableTimerClock() override {
        if (timer_) CloseHandle(timer_);
    }
    WaitableTimerClock(const WaitableTimerClock&) = delete;
    WaitableTimerClock& operator=(const WaitableTimerClock&) = delete;

    std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }

    void sleep_until(std::chrono::steady_clock::time_point when) override {
        auto wait = when - now();
        if (wait <= decltype(wait)::zero()) return;
        if (timer_) {
            LARGE_INTEGER due;
            // Relative, in 100-nanosecond units.
            due.QuadPart = -std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10'000'000>>>(wait).count();
            if (SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) &&
                WaitForSingleObject(timer_, INFINITE) == WAIT_OBJECT_0)
                return;
        }
        std::this_thread::sleep_until(when);
    }

private:
    HANDLE timer_;
};

}  // namespace

std::unique_ptr<GlideClock> make_glide_clock() { return std::make_unique<WaitableTimerClock>(); }

}  // namespace brimlet
