/*
 * Builds the tray menu as plain data from the current state. Each layout becomes a checkable entry
 * between the fixed items, sorted by lower-cased name, with a shortened text but an id that
 * carries the full name. Escaping for the system menu is a separate step, so the texts built here
 * still hold ampersands and tabs as they are.
 */
#include "app/tray_menu.h"

#include <algorithm>

#include "text/utf8.h"

namespace brimlet {
namespace {

TrayMenuItem item(std::string id, std::string text) { return {TrayMenuItem::Kind::Item, std::move(id), std::move(text)}; }
TrayMenuItem separator() { return {TrayMenuItem::Kind::Separator, "", ""}; }

// By the lower-cased names' bytes; names that lower alike keep the store's (byte) order.
std::vector<std::string> layout_names_in_menu_order(const TrayMenuInputs& in) {
    // The lowered form is computed once per name, not again in each comparison of the sort.
    std::vector<std::pair<std::string, std::string>> keyed;  // lowered, name
    for (const auto& [name, layout] : in.store.layouts) keyed.emplace_back(in.lower(name), name);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (auto& [lowered, name] : keyed) names.push_back(std::move(name));
    return names;
}

}  // namespace

std::string menu_name(const std::string& name) {
    std::size_t end = 0;
    // Counts decoded characters, not bytes, so that the cut falls between characters. With 64
    // characters the loop runs out and the name stays whole; with 65 there are bytes left when
    // shown reaches 64, and the name is cut there.
    for (std::size_t shown = 0; end < name.size(); ++shown) {
        if (shown == kMenuNameMaxCharacters) return name.substr(0, end) + "\u2026";
        char32_t ignored;
        end += decode_utf8_at(name, end, ignored);
    }
    return name;
}

TrayMenu build_tray_menu(const TrayMenuInputs& in) {
    TrayMenu menu;
    menu.push_back(item("open", "Open Brimlet    Ctrl+Alt+Shift+M"));
    menu.push_back(separator());
    if (in.store.layouts.empty()) {
        TrayMenuItem none = item("none", "No layouts saved yet");
        none.enabled = false;
        menu.push_back(none);
    }
    for (const std::string& name : layout_names_in_menu_order(in)) {
        const Layout& layout = in.store.layouts.at(name);
        // The prefix keeps layouts apart from the fixed ids: a layout named "quit" gets the id
        // "apply:quit".
        TrayMenuItem entry{TrayMenuItem::Kind::Check, "apply:" + name, menu_name(name)};
        if (layout.setupKey != in.current_setup_key) entry.text += "  (other screens)";
        if (auto_applies(layout)) entry.text += "  \u26A1";
        entry.checked = in.last_applied == name;
        menu.push_back(entry);
    }
    menu.push_back(separator());
    menu.push_back(item("save", "Save Current Layout\u2026    Ctrl+Alt+Shift+S"));
    menu.push_back(item("apply-current", "Apply Layout for These Screens    Ctrl+Alt+Shift+L"));
    menu.push_back(separator());
    TrayMenuItem login{TrayMenuItem::Kind::Check, "login", "Start at Login"};
    login.checked = in.start_at_login;
    menu.push_back(login);
    menu.push_back(item("updates", "Check for Updates"));
    menu.push_back(item("quit", "Quit Brimlet"));
    return menu;
}

std::string system_menu_text(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is enough, because in UTF-8 neither "&" nor a tab occurs inside a longer
    // sequence. "A&B" becomes "A&&B".
    for (char c : text) {
        if (c == '&') out += "&&";
        else if (c == '\t') out += ' ';
        else out += c;
    }
    return out;
}

}  // namespace brimlet
