#pragma once
// The "update" object of the main page's state document: what the page's update notice and
// dialog show.
#include <string>

#include "system/updater.h"

namespace brimlet {

// {"status", "version", "notes", "changes", "automatic", "current"}, compact JSON; "changes" is
// the offer's change list as the feed gave it. `automatic` is the "AutoInstallUpdates" setting.
std::string update_state_json(const UpdaterState& state, bool automatic);

}  // namespace brimlet
