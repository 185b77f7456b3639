// The main page's actions, each looked up by name in one table.
#include <string_view>
#include <unordered_map>

#include "app/dispatcher.h"
#include "app/login_toggle.h"
#include "engine/apply_layout.h"
#include "engine/capture_layout.h"
#include "engine/layout_edits.h"
#include "system/settings.h"
#include "web/page_message.h"

namespace brimlet {

bool Dispatcher::handle_page_message(const std::string& json) {
    auto request = parse_page_message(json);
    if (!request) return false;
    // The page may have changed its own copy already (a moved tile, a flipped switch): the
    // document that answers goes even when it is the one the page got last.
    pushed_document_.clear();
    // What a handler works with; it leaves the engine's answer in `effects`, carried out after it.
    struct Call {
        Dispatcher& d;
        const PageRequest& r;
        Engine& engine;
        Effects effects;
        bool quit = false;  // an update has been installed and started
    };
    using Handler = void (*)(Call&);
    const Handler capture = [](Call& c) {
        c.effects = capture_layout(c.engine, c.d.desktop_, c.d.layout_files_, c.r.name, false).effects;
    };
    const Handler update = [](Call& c) { c.quit = c.d.handle_update_action(c.r.action); };
    static const std::unordered_map<std::string_view, Handler> handlers{
        {"ready", [](Call& c) { c.d.page_ready(); }},
        {"close", [](Call& c) { c.d.hide_main_window(); }},
        {"rename", [](Call& c) { rename_layout(c.engine, c.d.layout_files_, c.r.name, c.r.new_name, c.effects); }},
        {"delete", [](Call& c) { delete_layout(c.engine, c.d.layout_files_, c.r.name, c.effects); }},
        {"toggleAuto", [](Call& c) { toggle_auto_apply(c.engine, c.d.layout_files_, c.r.name, c.effects); }},
        {"moveWindow",
         [](Call& c) {
             move_saved_window(c.engine, c.d.layout_files_, c.r.name, c.r.index, c.r.screen, c.r.unit, c.effects);
         }},
        {"removeWindow",
         [](Call& c) { remove_saved_window(c.engine, c.d.layout_files_, c.r.name, c.r.index, c.effects); }},
        {"toggleLaunch",
         [](Call& c) { toggle_launch(c.engine, c.d.layout_files_, c.r.name, c.r.bundle_id, c.effects); }},
        {"save", capture},
        // Captures again under an existing name; capture keeps that layout's switches.
        {"replace", capture},
        {"apply", [](Call& c) { c.effects = apply_layout(c.engine, c.d.desktop_, c.r.name, "manual"); }},
        {"firstRun", [](Call& c) { c.effects = c.d.first_run(c.r.name); }},
        {"openURL", [](Call& c) { c.d.shell_.open_url(c.r.url); }},
        {"toggleLogin", [](Call& c) { c.effects = toggle_start_at_login(c.d.registry_, c.d.state_.install_paths); }},
        {"tourDone", [](Call& c) { set_setting_flag(c.d.registry_, kTourDone, true); }},
        {"checkUpdate", update},
        {"downloadUpdate", update},
        {"installUpdate", update},
        {"toggleAutoUpdate", update},
    };
    auto handler = handlers.find(request->action);
    if (handler == handlers.end()) return false;
    Call call{*this, *request, state_.engine, {}};
    handler->second(call);
    if (call.quit) return true;
    run_effects(call.effects);
    return false;
}

void Dispatcher::page_ready() {
    state_.page_ready = true;
    push_state();
    if (state_.pending_pane) {
        send_pane(*state_.pending_pane);
        state_.pending_pane.reset();
    }
}

}  // namespace brimlet
