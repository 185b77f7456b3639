// Installing a downloaded update: the file is checked again as it will run, the swap is two
// renames, and the old copy stays until the new one has come up.
#include <variant>

#include "system/base64.h"
#include "system/ed25519.h"
#include "system/updater.h"

namespace brimlet {
namespace {

UpdateOutcome failed(UpdaterState& state, UpdateOutcome outcome) {
    state.status = UpdateStatus::Failed;
    return outcome;
}

// The bytes about to be installed are the signed ones: the file may have waited for hours in a
// folder other programs can write to.
std::optional<std::string> verified_download(const UpdaterState& state, Files& files) {
    if (!state.offer || !state.public_key) return std::nullopt;
    std::optional<std::string> signature = decode_base64(state.offer->signature);
    std::optional<std::string> bytes = files.read_file(*state.downloaded_file, kMaxDownloadBytes);
    if (!signature || !bytes || !ed25519_verify(*state.public_key, *signature, *bytes)) return std::nullopt;
    return bytes;
}

}  // namespace

std::string staged_path_of(const std::string& exe) { return exe + ".new"; }
std::string failed_path_of(const std::string& exe) { return exe + ".failed"; }

UpdateOutcome install_update(UpdaterState& state, bool quiet, UpdatePorts ports) {
    UpdateOutcome outcome;
    if (!state.downloaded_file || state.new_copy) return outcome;
    outcome.effects.push_back(Refresh{});
    SystemResult<std::string> running = ports.processes.own_executable_path();
    if (!running.ok() || running.value.empty()) return failed(state, outcome);
    const std::string& exe = running.value;

    std::optional<std::string> bytes = verified_download(state, ports.files);
    if (!bytes) {
        ports.files.delete_file(*state.downloaded_file);
        state.downloaded_file.reset();
        return failed(state, outcome);
    }
    // Beside the old copy and flushed, so that the swap is a rename on one volume and a cut at
    // any moment leaves one whole Brimlet.exe.
    const std::string staged = staged_path_of(exe), backup = backup_path_of(exe);
    if (ports.files.write_file(staged, *bytes) != 0) return failed(state, outcome);
    ports.files.delete_file(backup);  // an old backup, if any
    if (ports.files.move_file(exe, backup) != 0) {
        ports.files.delete_file(staged);
        return failed(state, outcome);
    }
    if (ports.files.move_file(staged, exe) != 0) {
        ports.files.move_file(backup, exe);
        ports.files.delete_file(staged);
        return failed(state, outcome);
    }
    std::uint32_t id = 0;
    if (ports.processes.start_watched({exe, quiet ? "--updated" : "--updated-shown", false, false}, id) != 0) {
        ports.files.move_file(exe, staged);
        ports.files.move_file(backup, exe);
        ports.files.delete_file(staged);
        return failed(state, outcome);
    }
    ports.files.delete_file(*state.downloaded_file);
    state.downloaded_file.reset();
    state.new_copy = NewCopy{id, exe, backup, !quiet, 0};
    outcome.hand_over = true;
    outcome.watch_after_ms = kWatchStepMs;
    return outcome;
}

UpdateOutcome install_asked_by_user(UpdaterState& state, bool quiet, UpdatePorts ports) {
    if (state.downloaded_file && !state.new_copy) state.manual = true;
    return install_update(state, quiet, ports);
}

UpdateOutcome watch_new_copy(UpdaterState& state, bool taken, UpdatePorts ports) {
    UpdateOutcome outcome;
    if (!state.new_copy) return outcome;
    NewCopy& copy = *state.new_copy;
    const bool running = ports.processes.is_running(copy.process_id);
    if (taken && running) {
        state.new_copy.reset();
        state.status = UpdateStatus::Idle;
        outcome.quit = true;
        return outcome;
    }
    if (running && copy.waited_ms < kNewCopyPatienceMs) {
        copy.waited_ms += kWatchStepMs;
        outcome.watch_after_ms = kWatchStepMs;
        return outcome;
    }
    // It ended first, or never took the lock: the old copy goes back where it was. A running
    // image can be renamed but not deleted, so the new one is put aside first.
    if (running) ports.processes.end_process(copy.process_id);
    const std::string aside = failed_path_of(copy.exe);
    ports.files.delete_file(aside);
    if (ports.files.move_file(copy.exe, aside) != 0) ports.files.delete_file(copy.exe);
    ports.files.move_file(copy.backup, copy.exe);
    ports.files.delete_file(aside);
    state.status = UpdateStatus::Failed;
    outcome.take_back = true;
    outcome.effects.push_back(Refresh{});
    if (state.manual) outcome.effects.push_back(Notify{kDownloadFailedText, NoticeKind::Warn});
    outcome.show_update_dialog = copy.shown;
    state.new_copy.reset();
    return outcome;
}

}  // namespace brimlet
