#pragma once
// Which set of screens is connected, which layout belongs to it, and where a saved window goes
// among the screens connected now.
#include <optional>
#include <string>
#include <vector>

#include "engine/desktop.h"
#include "engine/desktop_types.h"
#include "engine/layout_records.h"

namespace brimlet {

// The uuids sorted by bytes and joined with "+"; no screens give "".
std::string setup_key(const std::vector<Screen>& screens);

// Lists the screens afresh.
std::string current_setup_key(Desktop& desktop);

// The first layout in name order that auto-applies and has the key.
std::optional<std::string> auto_layout_for_key(const Store& store, const std::string& key);

// The auto-apply layout for the key, else the most recently saved one with the key.
std::optional<std::string> layout_for_screens(const Store& store, const std::string& key);

// By uuid, then by screen name, then the primary screen, then the first; none when there are none.
std::optional<Screen> resolve_screen(const SavedWindow& window, const std::vector<Screen>& screens);

struct PlacementTarget {
    PixelRect target;
    PixelRect area;  // the work area the target lies in
    friend bool operator==(const PlacementTarget&, const PlacementTarget&) = default;
};

// The window's unit laid out on its screen's work area, edges within 8 pixels snapped to the
// work area's, and kept inside it. Zero rectangles when there are no screens.
PlacementTarget placement_target(const SavedWindow& window, const std::vector<Screen>& screens);

}  // namespace brimlet
