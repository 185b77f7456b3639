#pragma once
// What the tray menu shows, built afresh from the state every time something in it may have
// changed. The Win32 tray turns it into a popup menu; a choice comes back as its item's id.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout_records.h"

namespace brimlet {

struct TrayMenuItem {
    enum class Kind { Item, Check, Separator };
    Kind kind = Kind::Item;
    std::string id;    // what the dispatcher receives as MenuChoice; empty for separators
    std::string text;  // as the user reads it
    bool enabled = true;
    bool checked = false;
    friend bool operator==(const TrayMenuItem&, const TrayMenuItem&) = default;
};

using TrayMenu = std::vector<TrayMenuItem>;

struct TrayMenuInputs {
    const Store& store;
    const std::optional<std::string>& last_applied;
    const std::string& current_setup_key;
    bool start_at_login = false;
    // Full Unicode lower-casing, for the order of the layouts.
    std::function<std::string(std::string_view)> lower;
};

TrayMenu build_tray_menu(const TrayMenuInputs& inputs);

// A layout's name as its menu item shows it: whole up to a screenful, else its first
// characters and "…". The system menu takes seconds per item over very long texts and does not
// open at all with a name of a megabyte; the item's id keeps the whole name.
inline constexpr std::size_t kMenuNameMaxCharacters = 64;
std::string menu_name(const std::string& name);

// The text a system menu item needs to show `text` as it is: "&" would underline the next
// character and a tab would split the item into two columns.
std::string system_menu_text(const std::string& text);

}  // namespace brimlet
