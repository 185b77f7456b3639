#pragma once
// What the event loop hands its handler: an AppEvent, or an event of the main window itself.
#include <variant>

#include "app/app_event.h"

namespace brimlet {

enum class WindowEvent {
    MainCloseRequested,  // the title bar's close button, Alt+F4
    MainFocused,
};

using LoopEvent = std::variant<AppEvent, WindowEvent>;

}  // namespace brimlet
