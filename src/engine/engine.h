#pragma once
// The layout engine's state. The dispatcher owns one and changes it only through the engine's
// operations.
#include <optional>
#include <string>

#include "engine/layout_records.h"

namespace brimlet {

struct Engine {
    std::string file_path;  // the layouts file, fixed at start-up
    Store store;
    std::optional<std::string> last_applied;
    std::string known_setup_key;

    // The file on disk could not be loaded; it is set aside before the first save so that the
    // user's data is never overwritten by an empty store.
    bool set_aside_before_save = false;
};

}  // namespace brimlet
