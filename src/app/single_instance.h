#pragma once
// Only one instance runs per signed-in user: whoever creates the instance mutex first. A later
// start hands its request over to that instance and ends.
#include <chrono>
#include <functional>

namespace brimlet {

inline constexpr std::chrono::milliseconds kInstanceRetryPause{150};
// With the wait flag (just updated: the old version may still be quitting).
inline constexpr int kInstanceAttemptsWhenWaiting = 40;

// Tries to create the mutex; after each attempt that finds it taken, pauses once. Gives up after
// one failed attempt, or after kInstanceAttemptsWhenWaiting of them with `wait`. Returns whether
// this process now holds the mutex.
bool take_instance_mutex(bool wait, const std::function<bool()>& try_create,
                         const std::function<void(std::chrono::milliseconds)>& pause);

}  // namespace brimlet
