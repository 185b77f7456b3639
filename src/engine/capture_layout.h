#pragma once
// Capturing the windows on the desktop as a layout stored under a name.
#include <string>
#include <vector>

#include "engine/desktop.h"
#include "engine/effect.h"
#include "engine/engine.h"
#include "engine/layout_files.h"

namespace brimlet {

// The screens as a layout records them, frames included.
std::vector<ScreenInfo> screen_infos(const std::vector<Screen>& screens);

struct CaptureResult {
    bool saved = false;
    Effects effects;
};

// Replacing a layout keeps whether it auto-applied and which apps are not to be opened if
// closed. `quiet` leaves out the "Saved" note (the first run captures quietly, then applies).
CaptureResult capture_layout(Engine& engine, Desktop& desktop, LayoutFiles& files, const std::string& name,
                             bool quiet);

}  // namespace brimlet
