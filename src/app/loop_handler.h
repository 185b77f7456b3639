#pragma once
// What the event loop does with each thing it takes: AppEvents go to the dispatcher; the main
// window's own events are handled here.
#include "app/dispatcher.h"
#include "app/loop_event.h"

namespace brimlet {

// The main window hides instead of closing; a ready update installs once it is out of the way.
inline constexpr std::uint64_t kInstallAfterCloseDelayMs = 2000;

// Returns whether the program is to quit.
bool handle_loop_event(Dispatcher& dispatcher, const LoopEvent& event);

}  // namespace brimlet
