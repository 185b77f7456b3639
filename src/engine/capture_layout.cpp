#include "engine/capture_layout.h"

#include <optional>
#include <set>

#include "engine/layout_edits.h"
#include "engine/layout_store.h"
#include "engine/screen_sets.h"
#include "engine/time_stamp.h"
#include "text/utf8.h"

namespace brimlet {
namespace {

constexpr char kNoWindows[] = "No windows to save on this desktop\nMinimized windows aren't included";

// "Open if closed" belongs to the app: every window of an app switched off in the old layout
// starts off in the new one.
void carry_over_launch_off(const Layout& old, std::vector<SavedWindow>& windows, Desktop& desktop) {
    std::set<std::string> off;
    for (const SavedWindow& w : old.windows)
        if (!opens_if_closed(w)) off.insert(desktop.unicode_lower(w.bundleID));
    if (off.empty()) return;
    for (SavedWindow& w : windows)
        if (off.contains(desktop.unicode_lower(w.bundleID))) w.launch = false;
}

}  // namespace

std::vector<ScreenInfo> screen_infos(const std::vector<Screen>& screens) {
    std::vector<ScreenInfo> out;
    for (const Screen& s : screens) {
        const PixelRect& f = s.frame;
        out.push_back({s.uuid, s.name, RectInfo{double(f.x), double(f.y), double(f.w), double(f.h)}});
    }
    return out;
}

CaptureResult capture_layout(Engine& engine, Desktop& desktop, LayoutFiles& files, const std::string& name,
                             bool quiet) {
    CaptureResult result;
    std::string trimmed = trim_unicode_space(name);
    if (trimmed.empty()) return result;

    std::vector<SavedWindow> windows = desktop.current_windows();
    if (windows.empty()) {
        result.effects.push_back(Notify{kNoWindows, NoticeKind::Warn});
        return result;
    }
    std::vector<Screen> screens = desktop.list_screens();
    std::string key = setup_key(screens);

    std::optional<Layout> old;
    if (auto it = engine.store.layouts.find(trimmed); it != engine.store.layouts.end()) old = it->second;
    bool key_had_auto = auto_layout_for_key(engine.store, key).has_value();

    if (old) carry_over_launch_off(*old, windows, desktop);

    Layout layout;
    layout.setupKey = key;
    layout.screens = screen_infos(screens);
    layout.autoApply = false;
    layout.savedAt = seconds_since_1970(desktop.wall_clock());
    layout.windows = std::move(windows);
    std::size_t count = layout.windows.size();
    engine.store.layouts[trimmed] = std::move(layout);

    // The first layout saved for a set of screens auto-applies; a replaced one keeps its choice.
    bool auto_apply = old ? auto_applies(*old) : !key_had_auto;
    if (auto_apply) set_auto_apply(engine, trimmed, true);
    engine.last_applied = trimmed;
    bool written = save_store(engine, files, result.effects);

    // When the file could not be written, the save's warning is the news, not "Saved".
    if (!quiet && written) {
        std::string note = "Saved \u201C" + trimmed + "\u201D \u00B7 " + std::to_string(count) + " windows";
        if (auto_apply) note += "\nAuto-applies when these screens connect";
        result.effects.push_back(Notify{note, NoticeKind::Applied});
    }
    result.saved = true;
    return result;
}

}  // namespace brimlet
