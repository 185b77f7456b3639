#pragma once
// Which top-level windows count as the user's application windows, and those windows shaped as
// layout records. Nothing is kept between calls.
#include <string>
#include <string_view>
#include <vector>

#include "engine/desktop_types.h"
#include "engine/layout_records.h"
#include "win/win32_api.h"

namespace brimlet {

// The arrangeable windows, front to back.
std::vector<WindowEntry> list_windows(Win32Api& api);

// The entries of list_windows whose exe equals `exe` ignoring ASCII case, in the same order.
std::vector<WindowEntry> windows_of_exe(Win32Api& api, const std::string& exe);

// Apps behind the app frame host or installed as packages: their path says little about them
// and they cannot be started by path.
bool is_hosted_app(std::string_view exe);

// Every entry of list_windows as a SavedWindow on the screen holding most of it; empty with no
// screens.
std::vector<SavedWindow> current_windows(Win32Api& api);

}  // namespace brimlet
