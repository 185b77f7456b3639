#pragma once
// Only one instance runs per signed-in user: whoever creates the instance mutex first. A later
// start hands its request over to that instance and ends.
#include <chrono>
#include <functional>

namespace brimlet {

inline constexpr std::chrono::milliseconds kInstanceRetryPause{150};
// With the wait flag (just updated: the old version may still be quitting).
inline constexpr int kInstanceAttemptsWhenWaiting = 40;

// A later start that finds the mutex taken looks for the running instance's message window for
// this long (the instance makes it early in its start, but not at once), then hands over with a
// send that waits this long at most: long enough for the instance to finish starting, since it
// takes no messages before. A send that times out is given up, as a window not found is.
inline constexpr std::chrono::milliseconds kHandOverWindowWait{5000};
inline constexpr std::chrono::milliseconds kHandOverLookPause{50};
inline constexpr std::chrono::milliseconds kHandOverSendTimeout{10000};

// Calls `look` until it returns true, pausing between looks, for about `limit` in all. Returns
// whether it did.
bool keep_looking(const std::function<bool()>& look, const std::function<void(std::chrono::milliseconds)>& pause,
                  std::chrono::milliseconds limit);

// Tries to create the mutex; after each attempt that finds it taken, pauses once. Gives up after
// one failed attempt, or after kInstanceAttemptsWhenWaiting of them with `wait`. Returns whether
// this process now holds the mutex.
bool take_instance_mutex(bool wait, const std::function<bool()>& try_create,
                         const std::function<void(std::chrono::milliseconds)>& pause);

}  // namespace brimlet
