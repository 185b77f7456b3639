#pragma once
// The instance mutex and the hand-over to the instance that holds it.
#include <string>

namespace brimlet {

// "Local\Brimlet-SingleInstance", created owned: the handle, held until released (an update
// hands it over) or the process ends; nothing when another process has it. See
// take_instance_mutex for the retries.
void* take_instance_mutex_win32(bool wait);
void release_instance_mutex_win32(void* mutex);
// Whether any process holds the mutex now.
bool instance_mutex_exists_win32();

// Sends `text` to the running instance's "BrimletMessages" window, looking for it for a few
// seconds, and waits until it has been handled, for ten seconds at most. False when there is no
// such window or the send timed out.
bool hand_over_to_running_instance(const std::string& text);

}  // namespace brimlet
