// Updates through the dispatcher: the timers, the worker results, the tray item and the page's
// actions, each handed to the updater and its outcome carried out here.
#include <chrono>

#include "app/background_posts.h"
#include "app/dispatcher.h"
#include "system/settings.h"

namespace brimlet {
namespace {

// Compared on the monotonic clock in install_circumstances: 29 seconds after an arrangement still
// counts as just arranged, exactly 30 no longer does.
constexpr auto kNoInstallAfterArranging = std::chrono::seconds(30);

}  // namespace

// Keeps only the addresses, so all three objects must stay alive as long as update events can
// arrive. They are set together, which lets update_ports test the workers pointer alone.
void Dispatcher::attach_updates(UpdateWorkers& workers, Files& files, Processes& processes) {
    update_workers_ = &workers;
    update_files_ = &files;
    update_processes_ = &processes;
}

std::optional<UpdatePorts> Dispatcher::update_ports() {
    if (!update_workers_) return std::nullopt;
    return UpdatePorts{*update_workers_, *update_files_, *update_processes_};
}

std::int64_t Dispatcher::seconds_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(desktop_.wall_clock().time_since_epoch()).count();
}

InstallCircumstances Dispatcher::install_circumstances() {
    const auto& arranged = state_.engine.last_arranged_at;
    // The default of true matches the toggle in handle_update_action, so both agree when nothing
    // is stored. Before the first arrangement the second value is false, as the optional is tested
    // before it is read.
    return {setting_flag(registry_, kAutoInstallUpdates, true),
            arranged && desktop_.monotonic_clock() - *arranged < kNoInstallAfterArranging,
            shell_.main_window_visible()};
}

// Carries out an updater outcome in a fixed order: instance changes first, then effects, the
// dialog and the timers. The caller has to pass the returned quit flag on, or the program keeps
// running.
bool Dispatcher::carry_out(const UpdateOutcome& outcome) {
    if (outcome.hand_over) {
        // The new copy shows its own window and icon; this one stays out of sight unless it
        // has to take over again.
        shell_.hide_main_window();
        shell_.release_instance();
    }
    if (outcome.take_back) shell_.take_instance_back();
    run_effects(outcome.effects);
    if (outcome.show_update_dialog) show_main_window("update");
    if (outcome.retry_install_after_ms) schedule_event(*outcome.retry_install_after_ms, Timer{kTimerInstallReadyUpdate});
    if (outcome.watch_after_ms) schedule_event(*outcome.watch_after_ms, Timer{kTimerWatchNewCopy});
    return outcome.quit;
}

bool Dispatcher::handle_update_timer(std::uint8_t id) {
    auto ports = update_ports();
    if (!ports) return false;
    if (id == kTimerUpdateCheck) check_for_updates(state_.updater, false, seconds_now(), *ports);
    if (id == kTimerInstallReadyUpdate) return carry_out(install_automatically(state_.updater, install_circumstances(), *ports));
    if (id == kTimerWatchNewCopy)
        return carry_out(watch_new_copy(state_.updater, shell_.instance_held_elsewhere(), *ports));
    return false;
}

bool Dispatcher::handle_update_result(const UpdateResult& result) {
    auto ports = update_ports();
    if (!ports) return false;
    if (const auto* check = std::get_if<CheckResult>(&result.result))
        return carry_out(handle_check_result(state_.updater, *check, *ports));
    // Whatever is not a CheckResult is taken to be a DownloadResult; std::get throws for anything
    // else, so a third kind needs its own branch above.
    return carry_out(
        handle_download_result(state_.updater, std::get<DownloadResult>(result.result), install_circumstances(), *ports));
}

bool Dispatcher::check_for_updates_asked() {
    auto ports = update_ports();
    return ports && carry_out(check_asked_by_user(state_.updater, seconds_now(), *ports));
}

bool Dispatcher::handle_update_action(const std::string& action) {
    // Handled before the ports are asked for, so the switch works even with no update workers
    // attached.
    if (action == "toggleAutoUpdate") {
        // With nothing stored the flag reads as true, so the first toggle stores false.
        set_setting_flag(registry_, kAutoInstallUpdates, !setting_flag(registry_, kAutoInstallUpdates, true));
        run_effects({Refresh{}});
        return false;
    }
    if (action == "checkUpdate") return check_for_updates_asked();
    auto ports = update_ports();
    if (!ports) return false;
    if (action == "downloadUpdate") return carry_out(download_asked_by_user(state_.updater, *ports));
    if (action == "installUpdate")
        return carry_out(install_asked_by_user(state_.updater, !shell_.main_window_visible(), *ports));
    return false;
}

}  // namespace brimlet
