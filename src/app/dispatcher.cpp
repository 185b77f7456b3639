/*
 * Routes each AppEvent to its handler and carries out the effects the engine hands back. Most
 * engine calls return Effects, which run_effects turns into notices, refreshes, scheduled events
 * or one merged glide. Delayed work comes back through dispatch as a FollowUp, whose seq is
 * compared with the display or wake counter to drop stale settles. State goes to the main page
 * only while that page is ready and its window visible, and only when the document differs from
 * the last one pushed.
 */
#include "app/dispatcher.h"

#include <utility>

#include "app/login_toggle.h"
#include "engine/apply_layout.h"
#include "engine/apply_passes.h"
#include "engine/apply_undo.h"
#include "engine/glide_generation.h"
#include "engine/screen_sets.h"
#include "engine/screen_settle.h"
#include "system/settings.h"
#include "system/start_at_login.h"
#include "system/update_state_json.h"
#include "text/json_string.h"
#include "web/page_message.h"
#include "web/page_scripts.h"
#include "web/state_document.h"

namespace brimlet {
namespace {

// Merges the lambdas' call operators into one visitor, so std::visit picks the handler by type. A
// variant alternative that no lambda accepts fails to compile.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

// A true result means quit. Page messages, menu choices, timers and update results pass on their
// handler's own answer; the other events give false.
bool Dispatcher::dispatch(const AppEvent& event) {
    const bool quit = std::visit(
        Overloaded{
            [&](const PageMessage& m) { return handle_page_message(m.json); },
            [&](const ToastMessage& m) { handle_toast_message(m.json); return false; },
            [&](const TrayClick&) { show_main_window(); return false; },
            [&](const MenuChoice& m) { return handle_menu_choice(m.id); },
            [&](const Shortcut& s) { handle_shortcut(s.id); return false; },
            [&](const DisplayChanged&) {
                pass_screens_.reset();  // the next pass reads the screens afresh
                // Each change outdates the follow-ups already waiting, so a burst settles once.
                // From counter 0, changes at 0, 1000 and 2000 ms carry 1, 2 and 3; those due at
                // 3000 and 4000 ms no longer match 3, and only the one at 5000 ms runs.
                ++state_.display_counter;
                schedule_event(kSettleDelayMs, FollowUp{FollowUpKind::DisplaySettled, state_.display_counter, {}});
                return false;
            },
            [&](const Woke&) {
                ++state_.wake_counter;
                schedule_event(kSettleDelayMs, FollowUp{FollowUpKind::WakeSettled, state_.wake_counter, {}});
                return false;
            },
            [&](const HandOver& h) {
                if (h.text == "show") show_main_window(); else handle_activation_url(h.text);
                return false;
            },
            [&](const FollowUp& f) { handle_follow_up(f); return false; },
            [&](const Timer& t) { return handle_update_timer(t.id); },
            [&](const ShowMain&) { show_main_window(); return false; },
            [&](const UpdateResult& r) { return handle_update_result(r); },
            [&](const ToastViewLost&) {
                // Notices then reach the main page as when there never was a toast.
                state_.toast.reset();
                return false;
            },
        },
        event);
    // Any handler may have changed the toast or its button, so the hotkey is matched to it after
    // every event.
    follow_toast_shortcut();
    return quit;
}

void Dispatcher::follow_toast_shortcut() { set_toast_shortcut(state_.toast && state_.toast->offered_action()); }

void Dispatcher::set_toast_shortcut(bool on) {
    // Only a change reaches the shell, which lets dispatch call this every time.
    if (on == toast_shortcut_) return;
    toast_shortcut_ = on;
    shell_.set_toast_shortcut(on);
}

// Only "quit" and the update check can return true; an unknown id does nothing. "apply-current"
// lacks the colon, so it cannot be taken for an "apply:" id, whose remaining text goes to
// apply_layout.
bool Dispatcher::handle_menu_choice(const std::string& id) {
    if (id == "quit") return true;
    if (id == "open") show_main_window();
    else if (id == "save") show_main_window("new");
    else if (id == "apply-current") apply_for_these_screens();
    else if (id == "login") run_effects(toggle_start_at_login(registry_, state_.install_paths));
    else if (id == "updates") return check_for_updates_asked();
    else if (id.starts_with("apply:"))
        run_effects(apply_layout(state_.engine, desktop_, id.substr(std::string_view("apply:").size()), "manual"));
    return false;
}

void Dispatcher::handle_shortcut(std::uint32_t id) {
    if (id == kShortcutOpen) {
        // Hides the window only when it is also the active one; a visible window behind others is
        // shown instead.
        if (shell_.main_window_visible() && shell_.main_window_active()) hide_main_window();
        else show_main_window();
    } else if (id == kShortcutSave) {
        show_main_window("new");
    } else if (id == kShortcutApplyForScreens) {
        apply_for_these_screens();
    } else if (id == kShortcutToastAction) {
        // A press that crossed the toast's leaving finds no button and does nothing.
        if (state_.toast)
            if (auto action = state_.toast->offered_action()) toast_action(*action);
    }
}

// With no layout for the connected screens the page offers to save one.
void Dispatcher::apply_for_these_screens() {
    if (auto effects = apply_layout_for_screens(state_.engine, desktop_)) run_effects(*effects);
    else show_main_window("new");
}

void Dispatcher::handle_toast_message(const std::string& json) {
    auto request = parse_toast_message(json);
    if (!request) return;
    const std::string& action = request->action;
    if (state_.toast && action == "ready") {
        state_.toast->page_ready();
    } else if (state_.toast && action == "size") {
        // Held before the window shows, so a press the moment the toast is seen counts.
        if (const auto& shown = state_.toast->on_show(); shown && shown->action) set_toast_shortcut(true);
        state_.toast->page_sized(request->w, request->h);
    } else if (state_.toast && action == "hidden") {
        state_.toast->page_hidden();
    } else if (action == "undo" || action == "redo") {
        // Unlike the branches above, these run even when state_.toast is null.
        toast_action(action);
    }
}

void Dispatcher::toast_action(const std::string& action) {
    if (action == "undo") {
        undo();
    } else if (action == "redo") {
        run_effects(redo_last_apply(state_.engine, desktop_));
    }
}

void Dispatcher::handle_follow_up(const FollowUp& follow_up) {
    switch (follow_up.kind) {
        case FollowUpKind::DisplaySettled:
            if (follow_up.seq != state_.display_counter) return;
            run_effects(display_settled(state_.engine, desktop_));
            return;
        case FollowUpKind::WakeSettled:
            // With a wake at 0 ms and a display change at 1000 ms, the wake settle at 3000 ms
            // raises the display counter from 1 to 2, so the display follow-up carrying 1 is
            // dropped at 4000 ms.
            if (follow_up.seq != state_.wake_counter) return;
            // A wake makes any display settle still waiting stale.
            ++state_.display_counter;
            run_effects(wake_settled(state_.engine, desktop_));
            return;
        case FollowUpKind::PlacementPass:
        case FollowUpKind::VerifyPass:
            place(follow_up);
            return;
        case FollowUpKind::LaunchWait:
        case FollowUpKind::Placed:
            run_effects(handle_apply_follow_up(state_.engine, desktop_, follow_up));
            return;
    }
}

// Glide effects are only gathered in the loop and start together after it, once the other effects
// have run. One demo glide marks the whole plan as demo.
void Dispatcher::run_effects(const Effects& effects) {
    bool glides = false, demo = false;
    std::vector<GlideMove> moves;
    std::vector<FollowUp> glide_follow_ups;
    for (const Effect& effect : effects) {
        std::visit(Overloaded{
                       [&](const Notify& n) { notify(n.text, n.kind); },
                       [&](const Arranged& a) { report_arranged(a); },
                       [&](const ArrangedAfterLaunch& a) { report_arranged_after_launch(a); },
                       [&](const Refresh&) { refresh(); },
                       [&](const Schedule& s) { schedule_event(s.delay_ms, s.follow_up); },
                       [&](const Glide& g) {
                           glides = true;
                           demo = demo || g.demo;
                           moves.insert(moves.end(), g.moves.begin(), g.moves.end());
                           glide_follow_ups.push_back(g.follow_up);
                       },
                   },
                   effect);
    }
    if (glides) plan_glides(std::move(moves), std::move(glide_follow_ups), demo);
}

void Dispatcher::plan_glides(std::vector<GlideMove> moves, std::vector<FollowUp> follow_ups, bool demo) {
    const std::uint64_t generation = glide_generation.load();
    // The moves are given away, but follow_ups is not, because the fallback below still has to
    // schedule them.
    auto plan = plan_glide(std::move(moves), follow_ups, demo, generation, desktop_);
    // Taken out even when the glide starts, so a later apply cannot pick up this one's screen
    // reading.
    auto apply_screens = std::exchange(state_.engine.apply_screens, std::nullopt);
    if (plan && glides_.start(std::move(*plan))) return;
    // Nothing to animate, or no thread for it: the placement passes run at once, on the screens
    // the apply has just read.
    if (apply_screens && !follow_ups.empty())
        pass_screens_ = ScreenReading{FollowUpKind::PlacementPass, follow_ups.front().seq, apply_screens->at,
                                      std::move(apply_screens->screens)};
    for (FollowUp& f : follow_ups) schedule_event(0, std::move(f));
}

void Dispatcher::show_main_window(const std::optional<std::string>& pane) {
    // The window must be shown first, since push_state does nothing while it is hidden. A pane
    // asked for before the page is ready waits in pending_pane, where a newer request replaces it.
    shell_.show_main_window();
    push_state();
    if (!pane) return;
    if (state_.page_ready) send_pane(*pane);
    else state_.pending_pane = *pane;
}

void Dispatcher::hide_main_window() { shell_.hide_main_window(); }

void Dispatcher::push_state() {
    if (!state_.page_ready || !shell_.main_window_visible()) return;
    send_state(nullptr);
}

void Dispatcher::refresh() {
    std::vector<Screen> screens = desktop_.list_screens();
    // The key is taken before send_state, which may move the screens out of the vector. The tray
    // menu is rebuilt even when the page gets nothing.
    const std::string key = setup_key(screens);
    if (state_.page_ready && shell_.main_window_visible()) send_state(&screens);
    rebuild_tray_menu(key);
}

void Dispatcher::send_state(std::vector<Screen>* screens) {
    std::string from_hook;
    // from_hook outlives the expression, so the reference binds to either text without a copy. A
    // null screens pointer means the screens are read here.
    const std::string& document =
        state_.state_document ? (from_hook = state_.state_document(state_))
                              : current_document(screens ? std::move(*screens) : desktop_.list_screens());
    if (document == pushed_document_) return;
    send_to_page(state_message(document));
    pushed_document_ = document;  // into the memory of the last one
}

std::string Dispatcher::state_document() { return current_document(desktop_.list_screens()); }

const std::string& Dispatcher::current_document(std::vector<Screen> screens) {
    const Engine& engine = state_.engine;
    StateDocumentInput input{engine.store};
    input.screens = std::move(screens);
    input.current = desktop_.current_windows();
    input.last_applied = engine.last_applied;
    // The login entry and the flags are asked of registry_ on every build, not kept in state_.
    input.launch_at_login = is_start_at_login(registry_);
    input.update_json = update_state_json(state_.updater, setting_flag(registry_, kAutoInstallUpdates, true));
    input.tour_done = setting_flag(registry_, kTourDone, false);
    input.demo_done = setting_flag(registry_, kDemoDone, false);
    return document_writer_.write(input, [this](std::string_view s) { return desktop_.unicode_lower(s); });
}

void Dispatcher::send_to_page(const std::string& message) {
    // Messages sent before the page is ready are dropped, not queued.
    if (!state_.page_ready) return;
    main_page_.run_script(main_page_script(message));
}

void Dispatcher::send_pane(const std::string& pane) {
    send_to_page(show_pane_message(pane));
}

void Dispatcher::schedule_event(std::uint64_t delay_ms, AppEvent event) {
    shell_.post_after(delay_ms, std::move(event));
}

// The address is ignored: every activation just brings up the main window.
void Dispatcher::handle_activation_url(const std::string&) { show_main_window(); }

}  // namespace brimlet
