#pragma once
// Every event is handled here, one at a time, to completion; engine results come back as effect
// lists that run_effects carries out through the ports.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/app_event.h"
#include "app/app_state.h"
#include "app/placement_runner.h"
#include "app/shell.h"
#include "engine/desktop.h"
#include "engine/effect.h"
#include "engine/glide.h"
#include "engine/layout_files.h"
#include "system/registry.h"
#include "system/updater.h"
#include "web/page_view.h"
#include "web/state_document.h"

namespace brimlet {

class Dispatcher {
public:
    Dispatcher(AppState& state, Shell& shell, PageView& main_page, Desktop& desktop, LayoutFiles& layout_files,
               GlideStarter& glides, Registry& registry)
        : state_(state), shell_(shell), main_page_(main_page), desktop_(desktop), layout_files_(layout_files),
          glides_(glides), registry_(registry) {}

    // Returns whether the program is to quit.
    bool dispatch(const AppEvent& event);

    void run_effects(const Effects& effects);
    void show_main_window(const std::optional<std::string>& pane = std::nullopt);
    void hide_main_window();
    // Sends the state document unless the page has it already.
    void push_state();
    // The page's state and the tray menu, from one reading of the screens.
    void refresh();
    // Dropped while the page is not ready.
    void send_to_page(const std::string& message);
    void schedule_event(std::uint64_t delay_ms, AppEvent event);
    void handle_activation_url(const std::string& url);
    // From the store, the last applied layout, the screens connected now and start at login.
    void rebuild_tray_menu();
    void rebuild_tray_menu(const std::string& setup_key);

    // In the main page when the user is looking at it; otherwise as a toast, and silently to the
    // page as well.
    void notify(const std::string& text, NoticeKind kind);
    // The toast after an apply, counted towards the milestones; the demonstration's own toast.
    void report_arranged(const Arranged& report);
    // The closing report of an apply, once every application it started has been handled.
    void report_arranged_after_launch(const ArrangedAfterLaunch& report);
    // After the toast's Undo has put the windows back: the same toast offers Redo.
    void confirm_undo();
    // The first use: the windows saved as the first layout under `name`, then put back with the
    // demonstration's glide while the main window steps aside for a moment.
    Effects first_run(const std::string& name);

    // Where update checks and downloads run and what installing needs; without them the update
    // timers, results and actions do nothing.
    void attach_updates(UpdateWorkers& workers, Files& files, Processes& processes);
    // Where the moves of placement, verify and undo run; without it they run here, on the
    // dispatcher's own desktop, at once.
    void attach_placements(PlacementRunner& runner) { placements_ = &runner; }

    // The state document as the page gets it now.
    std::string state_document();

private:
    // Return whether the program is to quit (an update has been installed and started).
    bool handle_page_message(const std::string& json);  // dispatcher_page_actions.cpp
    bool handle_menu_choice(const std::string& id);
    void handle_shortcut(std::uint32_t id);
    void handle_toast_message(const std::string& json);
    // The toast's Undo or Redo, pressed in the page or by its shortcut.
    void toast_action(const std::string& action);
    // The toast's shortcut follows whether a toast with a button is up.
    void follow_toast_shortcut();
    void set_toast_shortcut(bool on);
    void handle_follow_up(const FollowUp& follow_up);
    // dispatcher_placement.cpp
    void place(const FollowUp& pass);
    // The screens for a pass: the passes that run together (one per application, posted at the
    // same moment) share the reading the first of them took, or the apply's when they follow it
    // at once.
    const std::vector<Screen>& pass_screens(const FollowUp& pass);
    void undo();
    void apply_for_these_screens();
    // Glides run after every other effect of their list, as one.
    void plan_glides(std::vector<GlideMove> moves, std::vector<FollowUp> follow_ups, bool demo);
    void send_pane(const std::string& pane);
    // The main page has loaded: it gets the state, and the pane asked for while it loaded.
    void page_ready();
    // The writer's document, valid until the next one is built.
    const std::string& current_document(std::vector<Screen> screens);
    // Sends the state document built on `screens` (read here when null) unless the page has it.
    void send_state(std::vector<Screen>* screens);

    // dispatcher_updates.cpp
    std::optional<UpdatePorts> update_ports();
    std::int64_t seconds_now();
    InstallCircumstances install_circumstances();
    bool carry_out(const UpdateOutcome& outcome);
    bool handle_update_timer(std::uint8_t id);
    bool handle_update_result(const UpdateResult& result);
    bool check_for_updates_asked();
    bool handle_update_action(const std::string& action);

    AppState& state_;
    Shell& shell_;
    PageView& main_page_;
    Desktop& desktop_;
    LayoutFiles& layout_files_;
    GlideStarter& glides_;
    Registry& registry_;
    // The last document the page got, so that an unchanged one is not sent again.
    std::string pushed_document_;
    StateDocumentWriter document_writer_;
    PlacementRunner* placements_ = nullptr;
    struct ScreenReading {
        FollowUpKind kind;
        std::uint64_t seq;
        std::chrono::steady_clock::time_point at;
        std::vector<Screen> screens;
    };
    std::optional<ScreenReading> pass_screens_;
    UpdateWorkers* update_workers_ = nullptr;
    Files* update_files_ = nullptr;
    Processes* update_processes_ = nullptr;
    bool toast_shortcut_ = false;
};

}  // namespace brimlet
