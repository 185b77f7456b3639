#include "app/dispatcher.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/page_message.h"
#include "engine/capture_layout.h"
#include "engine/layout_edits.h"
#include "engine/screen_sets.h"

namespace brimlet {
namespace {

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

std::string json_string(const std::string& s) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace

bool Dispatcher::dispatch(const AppEvent& event) {
    return std::visit(
        Overloaded{
            [&](const PageMessage& m) { handle_page_message(m.json); return false; },
            [&](const ToastMessage&) { return false; },
            [&](const TrayClick&) { show_main_window(); return false; },
            [&](const MenuChoice& m) { return handle_menu_choice(m.id); },
            [&](const Shortcut& s) { handle_shortcut(s.id); return false; },
            [&](const DisplayChanged&) {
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
            [&](const Timer&) { return false; },
            [&](const ShowMain&) { show_main_window(); return false; },
        },
        event);
}

void Dispatcher::handle_page_message(const std::string& json) {
    auto request = parse_page_message(json);
    if (!request) return;
    const PageRequest& r = *request;
    Engine& engine = state_.engine;
    Effects effects;
    if (r.action == "ready") {
        state_.page_ready = true;
        push_state();
        if (state_.pending_pane) {
            send_pane(*state_.pending_pane);
            state_.pending_pane.reset();
        }
    } else if (r.action == "close") {
        hide_main_window();
    } else if (r.action == "rename") {
        rename_layout(engine, r.name, r.new_name, effects);
    } else if (r.action == "delete") {
        delete_layout(engine, r.name, effects);
    } else if (r.action == "toggleAuto") {
        toggle_auto_apply(engine, r.name, effects);
    } else if (r.action == "moveWindow") {
        move_saved_window(engine, r.name, r.index, r.screen, r.unit, effects);
    } else if (r.action == "removeWindow") {
        remove_saved_window(engine, r.name, r.index, effects);
    } else if (r.action == "toggleLaunch") {
        toggle_launch(engine, r.name, r.bundle_id, effects);
    } else if (r.action == "save" || r.action == "replace") {
        // "replace" captures again under an existing name; capture keeps that layout's switches.
        effects = capture_layout(engine, desktop_, r.name, false).effects;
    }
    run_effects(effects);
}

bool Dispatcher::handle_menu_choice(const std::string& id) {
    if (id == "quit") return true;
    if (id == "open") show_main_window();
    else if (id == "save") show_main_window("new");
    return false;
}

void Dispatcher::handle_shortcut(std::uint32_t id) {
    if (id == kShortcutOpen) {
        if (shell_.main_window_visible() && shell_.main_window_active()) hide_main_window();
        else show_main_window();
    } else if (id == kShortcutSave) {
        show_main_window("new");
    }
}

void Dispatcher::handle_follow_up(const FollowUp& follow_up) {
    switch (follow_up.kind) {
        case FollowUpKind::DisplaySettled:
            if (follow_up.seq != state_.display_counter) return;
            handle_display_settled();
            return;
        case FollowUpKind::WakeSettled:
            if (follow_up.seq != state_.wake_counter) return;
            // A wake makes any display settle still waiting stale.
            ++state_.display_counter;
            handle_wake_settled();
            return;
        case FollowUpKind::LaunchWait:
        case FollowUpKind::PlacementPass:
        case FollowUpKind::VerifyPass:
            return;
    }
}

// Only a change of which screens are connected applies; a new resolution or arrangement just
// shows the screens again.
void Dispatcher::handle_display_settled() {
    std::string key = current_setup_key(desktop_);
    Effects effects;
    if (key != state_.engine.known_setup_key) {
        state_.engine.known_setup_key = std::move(key);
        effects = apply_auto_layout_for("display change");
    }
    effects.push_back(Refresh{});
    run_effects(effects);
}

// After a wake the layout is applied again even on the same screens.
void Dispatcher::handle_wake_settled() {
    state_.engine.known_setup_key = current_setup_key(desktop_);
    run_effects(apply_auto_layout_for("wake"));
}

// The apply of layouts plugs in here; until it does, a settle step only records the key.
Effects Dispatcher::apply_auto_layout_for(const std::string&) { return {}; }

void Dispatcher::run_effects(const Effects& effects) {
    for (const Effect& effect : effects) {
        std::visit(Overloaded{
                       [&](const Notify& n) { shell_.notify(n); },
                       [&](const Arranged& a) { shell_.arranged(a); },
                       [&](const ArrangedAfterLaunch& a) { shell_.arranged_after_launch(a); },
                       [&](const Refresh&) {
                           push_state();
                           shell_.rebuild_tray_menu();
                       },
                       [&](const Schedule& s) { schedule_event(s.delay_ms, s.follow_up); },
                   },
                   effect);
    }
}

void Dispatcher::show_main_window(const std::optional<std::string>& pane) {
    shell_.show_main_window();
    push_state();
    if (!pane) return;
    if (state_.page_ready) send_pane(*pane);
    else state_.pending_pane = *pane;
}

void Dispatcher::hide_main_window() { shell_.hide_main_window(); }

void Dispatcher::push_state() {
    if (!state_.page_ready || !shell_.main_window_visible()) return;
    std::string document = state_.state_document ? state_.state_document(state_) : "{}";
    send_to_page("{type: 'state', state: " + document + "}");
}

void Dispatcher::send_to_page(const std::string& message) {
    if (!state_.page_ready) return;
    main_page_.run_script("brimletReceive(" + message + ")");
}

void Dispatcher::send_pane(const std::string& pane) {
    send_to_page("{\"type\":\"show\",\"pane\":" + json_string(pane) + "}");
}

void Dispatcher::schedule_event(std::uint64_t delay_ms, AppEvent event) {
    shell_.post_after(delay_ms, std::move(event));
}

void Dispatcher::handle_activation_url(const std::string&) { show_main_window(); }

}  // namespace brimlet
