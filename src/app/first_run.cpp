#include "app/dispatcher.h"
#include "engine/apply_layout.h"
#include "engine/capture_layout.h"
#include "text/utf8.h"
#include "system/settings.h"

namespace brimlet {

namespace {
constexpr std::uint64_t kMainWindowBackAfterMs = 3400;
}  // namespace

Effects Dispatcher::first_run(const std::string& name) {
    if (setting_flag(registry_, kDemoDone, false)) {
        push_state();
        return {};
    }
    CaptureResult capture = capture_layout(state_.engine, desktop_, layout_files_, name, true);
    // Nothing arrangeable (only minimised windows, say): the capture's own notice says so.
    if (!capture.saved) return capture.effects;

    set_setting_flag(registry_, kDemoDone, true);
    hide_main_window();
    // The layout is stored under the name as capture trims it.
    Effects applied = apply_layout(state_.engine, desktop_, trim_unicode_space(name), "demo");
    schedule_event(kMainWindowBackAfterMs, ShowMain{});
    Effects effects = std::move(capture.effects);
    effects.insert(effects.end(), applied.begin(), applied.end());
    return effects;
}

}  // namespace brimlet
