#pragma once
// Events that other threads post later: a delayed event on a short-lived thread of its own, and
// the update-check timer. The threads are detached and only ever touch the proxy.
#include <chrono>
#include <cstdint>
#include <memory>

#include "app/event_proxy.h"

namespace brimlet {

inline constexpr std::chrono::milliseconds kUpdateCheckFirstDelay{8000};
inline constexpr std::chrono::milliseconds kUpdateCheckPeriod{43'200'000};  // 12 hours
inline constexpr std::uint8_t kTimerUpdateCheck = 1;
inline constexpr std::uint8_t kTimerInstallReadyUpdate = 2;

// Posts the event once at least `delay` has passed. Returns false when no thread could be
// started; the event is then not posted at all, since posting it early could act too soon.
bool post_after(std::shared_ptr<EventProxy> proxy, std::chrono::milliseconds delay, AppEvent event);

// Posts Timer{id} after `first`, then every `period`, for the rest of the process's life.
bool start_repeating_timer(std::shared_ptr<EventProxy> proxy, std::uint8_t id, std::chrono::milliseconds first,
                           std::chrono::milliseconds period);

}  // namespace brimlet
