/*
 * Takes an update from check through download to install, with one UpdaterState carrying the
 * status, the offer and the manual flag between calls. check_for_updates and download_update only
 * hand requests to ports.workers; handle_check_result and handle_download_result receive the
 * answers later and choose the next step. The manual flag decides between notices or a dialog for
 * a user who asked and quiet progress for an automatic run. Effects are not carried out here but
 * returned in an UpdateOutcome.
 */
#include "system/updater.h"

#include <variant>

#include "system/base64.h"
#include "system/ed25519.h"

namespace brimlet {
namespace {

constexpr char kCheckFailedText[] = "Couldn\u2019t check for updates\nCheck your internet connection and try again";

std::string downloading_text(const std::string& version) { return "Downloading version " + version + "\u2026"; }

// Downloading and Ready refuse a check, because a new result would replace the offer that the
// running download or the finished file belongs to.
bool accepts_checks(UpdateStatus status) {
    return status == UpdateStatus::Idle || status == UpdateStatus::Available || status == UpdateStatus::Failed;
}

}  // namespace

const char* update_status_word(UpdateStatus status) {
    switch (status) {
        case UpdateStatus::Idle: return "idle";
        case UpdateStatus::Available: return "available";
        case UpdateStatus::Downloading: return "downloading";
        case UpdateStatus::Ready: return "ready";
        case UpdateStatus::Failed: return "failed";
    }
    return "idle";
}

UpdaterState make_updater_state(const std::optional<std::string>& update_url,
                                const std::optional<std::string>& update_public_key,
                                const std::optional<std::string>& version) {
    UpdaterState state;
    // A text that is missing or fails its test leaves its field at the default: without a key or
    // address check_for_updates returns at once, and the version stays "0".
    if (update_public_key) {
        auto key = decode_base64(*update_public_key);
        if (key && key->size() == kEd25519KeyBytes && ed25519_key_is_valid(*key)) state.public_key = *key;
    }
    if (update_url && is_allowed_update_address(*update_url)) state.feed_address = *update_url;
    if (version && !version->empty()) state.current_version = *version;
    return state;
}

std::string backup_path_of(const std::string& exe) {
    std::size_t name = exe.find_last_of("\\/");
    std::size_t dot = exe.rfind('.');
    // Only a dot in the file name counts: "C:\v1.2\Brimlet" has its last dot in the folder, so
    // ".exe.previous" is appended, while "C:\Apps\Brimlet.exe" is cut after its dot and gets
    // "exe.previous".
    if (dot == std::string::npos || (name != std::string::npos && dot < name)) return exe + ".exe.previous";
    return exe.substr(0, dot + 1) + "exe.previous";
}

void check_for_updates(UpdaterState& state, bool manual, std::int64_t now_seconds, UpdatePorts ports) {
    if (!accepts_checks(state.status) || !state.feed_address || !state.public_key) return;
    // Kept in the state because the result arrives in a later call, where handle_check_result
    // reads it.
    state.manual = manual;
    ports.workers.start_check({*state.feed_address, now_seconds});
}

std::optional<std::string> download_update(UpdaterState& state, UpdatePorts ports) {
    if (!state.offer) return std::nullopt;
    state.status = UpdateStatus::Downloading;
    ports.workers.start_download({*state.offer, state.public_key.value_or(""), ports.files.temp_folder()});
    return state.offer->version;
}

UpdateOutcome handle_check_result(UpdaterState& state, const CheckResult& result, UpdatePorts ports) {
    UpdateOutcome outcome;
    // A failed check leaves status and offer as they were; only a user who asked is told.
    if (!result.feed) {
        if (state.manual) outcome.effects.push_back(Notify{kCheckFailedText, NoticeKind::Warn});
        return outcome;
    }
    if (!worth_installing(*result.feed, state.current_version)) {
        if (state.manual)
            outcome.effects.push_back(
                Notify{"Brimlet is up to date \u00b7 version " + state.current_version, NoticeKind::Applied});
        return outcome;
    }
    // Stored before the branch because download_update reads the offer from the state.
    state.offer = *result.feed;
    if (state.manual) {
        state.status = UpdateStatus::Available;
        outcome.show_update_dialog = true;
    } else {
        // The returned version is dropped, so an automatic download starts without a notice.
        download_update(state, ports);
    }
    outcome.effects.push_back(Refresh{});
    return outcome;
}

UpdateOutcome handle_download_result(UpdaterState& state, const DownloadResult& result,
                                     const InstallCircumstances& circumstances, UpdatePorts ports) {
    if (result.path) {
        state.downloaded_file = *result.path;
        state.status = UpdateStatus::Ready;
    } else {
        state.status = UpdateStatus::Failed;
    }
    UpdateOutcome outcome;
    // After a failed automatic download this call sees the status Failed and returns an empty
    // outcome, so only the Refresh added below remains.
    if (!state.manual) {
        outcome = install_automatically(state, circumstances, ports);
    } else if (result.path) {
        outcome = install_update(state, false, ports);
    } else {
        outcome.effects.push_back(Notify{kDownloadFailedText, NoticeKind::Warn});
    }
    // The status changed: show it, once.
    if (outcome.effects.empty() || !std::holds_alternative<Refresh>(outcome.effects.front()))
        outcome.effects.insert(outcome.effects.begin(), Refresh{});
    return outcome;
}

UpdateOutcome install_automatically(UpdaterState& state, const InstallCircumstances& circumstances,
                                    UpdatePorts ports) {
    UpdateOutcome outcome;
    if (state.status != UpdateStatus::Ready || !circumstances.auto_install) return outcome;
    // The status stays Ready, so the same call can succeed when repeated after 60'000 ms, one
    // minute.
    if (circumstances.arranged_recently || circumstances.main_window_visible) {
        outcome.retry_install_after_ms = kInstallRetryMs;
        return outcome;
    }
    return install_update(state, true, ports);
}

UpdateOutcome check_asked_by_user(UpdaterState& state, std::int64_t now_seconds, UpdatePorts ports) {
    UpdateOutcome outcome;
    if (state.status == UpdateStatus::Ready) {
        outcome.show_update_dialog = true;
    } else if (state.status == UpdateStatus::Downloading) {
        // The running download announces and installs its result instead of a second one.
        state.manual = true;
        if (state.offer) outcome.effects.push_back(Notify{downloading_text(state.offer->version), NoticeKind::Info});
    } else {
        check_for_updates(state, true, now_seconds, ports);
    }
    return outcome;
}

UpdateOutcome download_asked_by_user(UpdaterState& state, UpdatePorts ports) {
    UpdateOutcome outcome;
    state.manual = true;
    if (auto version = download_update(state, ports)) {
        outcome.effects.push_back(Refresh{});
        outcome.effects.push_back(Notify{downloading_text(*version), NoticeKind::Info});
    }
    return outcome;
}

}  // namespace brimlet
