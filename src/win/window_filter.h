#pragma once
// The window filter itself, keeping the visible bounds it measured so that callers shaping the
// windows need not ask the system for them again.
#include <vector>

#include "engine/desktop_types.h"
#include "win/win32_api.h"

namespace brimlet {

struct ListedWindow {
    WindowEntry entry;
    PixelRect bounds;  // visible bounds when the window was examined
};

// Every arrangeable top-level window, in the system's order (front to back).
std::vector<ListedWindow> filter_windows(Win32Api& api);

}  // namespace brimlet
