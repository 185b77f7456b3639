/*
 * Compares a menu item's name with a fixed list of editing commands; the match is exact and
 * case-sensitive, so an unlisted name is not kept.
 */
#include "web/view_features.h"

#include <array>
#include <string_view>

namespace brimlet {

bool keeps_context_menu_item(std::string_view name) {
    static constexpr std::array<std::string_view, 7> kEditing = {"undo",  "redo",  "cut",      "copy",
                                                                 "paste", "pasteAndMatchStyle", "selectAll"};
    for (std::string_view kept : kEditing) {
        if (name == kept) return true;
    }
    return false;
}

}  // namespace brimlet
