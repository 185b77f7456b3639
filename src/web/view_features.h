#pragma once
// The browser's own features a page view keeps: of the default context menu only the editing
// commands (the pages' text fields need cut, copy and paste); reload, save, print, inspect and
// the rest are a browser's, not a desktop utility's.
#include <string_view>

namespace brimlet {

// `name` is the runtime's name of a context menu item ("cut", "reload", "inspectElement", ...).
bool keeps_context_menu_item(std::string_view name);

}  // namespace brimlet
