#pragma once
// The connected screens, each with a stable identity and a name people recognise.
#include <string>
#include <string_view>
#include <vector>

#include "engine/desktop_types.h"
#include "win/win32_api.h"

namespace brimlet {

// Asks the system afresh on every call; sorted by uuid. A failing query only narrows what is known:
// without display paths every monitor is still listed, identified by its device name.
std::vector<Screen> list_screens(Win32Api& api);

// The uuid of a screen id: the first 16 lowercase hex characters of SHA-256 of the lower-cased id.
std::string screen_uuid(std::string_view id);

}  // namespace brimlet
