#include "engine/layout_edits.h"

#include <algorithm>

#include "engine/layout_store.h"
#include "text/ascii_case.h"
#include "text/utf8.h"

namespace brimlet {
namespace {

Layout* find_layout(Engine& engine, const std::string& name) {
    auto it = engine.store.layouts.find(name);
    return it == engine.store.layouts.end() ? nullptr : &it->second;
}

// Clamps like std::clamp but tolerates lo > hi and NaN by preferring the lower bound.
double clamp_unit(double v, double lo, double hi) {
    if (!(v >= lo)) return lo;
    return v > hi ? hi : v;
}

}  // namespace

void rename_layout(Engine& engine, LayoutFiles& files, const std::string& name, const std::string& new_name,
                   Effects& effects) {
    std::string trimmed = trim_unicode_space(new_name);
    auto& layouts = engine.store.layouts;
    auto old = layouts.find(name);
    if (trimmed.empty() || trimmed == name || old == layouts.end()) {
        effects.push_back(Refresh{});
        return;
    }
    if (layouts.contains(trimmed)) {
        effects.push_back(Notify{"A layout named \u201C" + trimmed + "\u201D already exists", NoticeKind::Warn});
        effects.push_back(Refresh{});
        return;
    }
    auto node = layouts.extract(old);
    node.key() = trimmed;
    layouts.insert(std::move(node));
    if (engine.last_applied == name) engine.last_applied = trimmed;
    save_store(engine, files, effects);
}

void delete_layout(Engine& engine, LayoutFiles& files, const std::string& name, Effects& effects) {
    engine.store.layouts.erase(name);
    if (engine.last_applied == name) engine.last_applied.reset();
    save_store(engine, files, effects);
}

void set_auto_apply(Engine& engine, const std::string& name, bool on) {
    Layout* layout = find_layout(engine, name);
    if (!layout) return;
    if (on) {
        for (auto& [other_name, other] : engine.store.layouts) {
            if (other_name != name && other.setupKey == layout->setupKey) other.autoApply = false;
        }
    }
    layout->autoApply = on;
}

void toggle_auto_apply(Engine& engine, LayoutFiles& files, const std::string& name, Effects& effects) {
    Layout* layout = find_layout(engine, name);
    if (!layout) return;
    set_auto_apply(engine, name, !auto_applies(*layout));
    save_store(engine, files, effects);
}

void move_saved_window(Engine& engine, LayoutFiles& files, const std::string& name, std::uint64_t index,
                       const std::string& screen_uuid, const Unit& unit, Effects& effects) {
    Layout* layout = find_layout(engine, name);
    if (!layout) return;
    auto screen = std::find_if(layout->screens.begin(), layout->screens.end(),
                               [&](const ScreenInfo& s) { return s.uuid == screen_uuid; });
    if (screen == layout->screens.end()) return;
    if (index == 0 || index > layout->windows.size()) return;

    SavedWindow& window = layout->windows[index - 1];
    window.screen = screen->uuid;
    window.screenName = screen->name;
    double w = clamp_unit(unit.w, 0.02, 1.0);
    double h = clamp_unit(unit.h, 0.02, 1.0);
    window.unit = Unit{clamp_unit(unit.x, 0.0, 1.0 - w), clamp_unit(unit.y, 0.0, 1.0 - h), w, h};
    window.maximized.reset();
    save_store(engine, files, effects);
}

void remove_saved_window(Engine& engine, LayoutFiles& files, const std::string& name, std::uint64_t index,
                         Effects& effects) {
    Layout* layout = find_layout(engine, name);
    if (!layout || index == 0 || index > layout->windows.size()) return;
    layout->windows.erase(layout->windows.begin() + static_cast<std::ptrdiff_t>(index - 1));
    save_store(engine, files, effects);
}

void toggle_launch(Engine& engine, LayoutFiles& files, const std::string& name, const std::string& bundle_id,
                   Effects& effects) {
    Layout* layout = find_layout(engine, name);
    if (!layout) return;
    auto same_app = [&](const SavedWindow& w) { return ascii_iequals(w.bundleID, bundle_id); };
    auto first = std::find_if(layout->windows.begin(), layout->windows.end(), same_app);
    if (first == layout->windows.end()) return;
    bool new_value = first->launch == false;
    for (auto& w : layout->windows) {
        if (same_app(w)) w.launch = new_value;
    }
    save_store(engine, files, effects);
}

}  // namespace brimlet
