#pragma once
// For tests of Brimlet.exe putting many windows back: fixture windows in one or more fixture
// processes, a layouts file (captured from the desktop as it is) that saves each somewhere else,
// and where each starts and is to go.
#include <optional>
#include <string>
#include <vector>

#include "engine/desktop_types.h"
#include "engine/layout_records.h"
#include "fixture_process.h"

namespace brimlet::testing {

struct DeskWindow {
    std::string title;
    std::string outer_rect;  // where it opens
    Unit unit;               // where the layout puts it, on the primary screen's work area
    bool maximized = false;  // saved maximised
    std::string extra;       // more of the fixture's keys ("busy_ms=3000")
};

struct ArrangedDesk {
    std::vector<FixtureProcess> fixtures;  // one per group
    std::vector<WindowHandle> windows;     // in the order given, groups one after the other
    std::vector<PixelRect> start;          // visible bounds when opened
    std::vector<PixelRect> target;         // visible bounds once placed (normal windows)

    // Each group opens in a fixture process of its own. The layout `name` saves the windows in the
    // order given, and only the windows given (not the rest of the desktop).
    static std::optional<ArrangedDesk> make(const std::vector<std::vector<DeskWindow>>& groups,
                                            const std::string& app_data, const std::string& name = "Desk");

    // Puts every window back where it started, normal.
    void move_back() const;
};

}  // namespace brimlet::testing
