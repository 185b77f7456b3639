#pragma once
// Updates: the state the main thread keeps, the status machine, the user's entry points and the
// installation that replaces the running executable. Checks and downloads run elsewhere
// (update_work.h) and come back here as results.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/effect.h"
#include "system/files.h"
#include "system/processes.h"
#include "system/update_feed.h"
#include "system/update_work.h"

namespace brimlet {

enum class UpdateStatus { Idle, Available, Downloading, Ready, Failed };

// The status word of the state document: "idle", "available", "downloading", "ready", "failed".
const char* update_status_word(UpdateStatus status);

// A new copy that an install has started, watched until it holds the instance lock.
struct NewCopy {
    std::uint32_t process_id = 0;
    std::string exe;     // where it runs from, the old copy's place
    std::string backup;  // the old copy, put back if the new one does not come up
    bool shown = false;  // the old copy's window was showing
    std::uint64_t waited_ms = 0;
};

struct UpdaterState {
    std::optional<std::string> public_key;   // 32 bytes of a valid Ed25519 key
    std::optional<std::string> feed_address; // an allowed update address
    std::string current_version = "0";
    UpdateStatus status = UpdateStatus::Idle;
    std::optional<Feed> offer;
    std::optional<std::string> downloaded_file;
    bool manual = false;
    std::optional<NewCopy> new_copy;
};

inline constexpr char kDownloadFailedText[] = "The update didn\u2019t download correctly\nBrimlet will try again later";

// From the built-in configuration's texts: the key is kept only when it is standard Base64 of a
// valid 32-byte key, the address only when it is an allowed update address.
UpdaterState make_updater_state(const std::optional<std::string>& update_url,
                                const std::optional<std::string>& update_public_key,
                                const std::optional<std::string>& version);

// Where checks and downloads run: worker threads in the program, a recorder in tests. Each ends
// by delivering its result back to the main thread as an event.
class UpdateWorkers {
public:
    virtual ~UpdateWorkers() = default;
    virtual void start_check(CheckRequest request) = 0;
    virtual void start_download(DownloadRequest request) = 0;
};

struct UpdatePorts {
    UpdateWorkers& workers;
    Files& files;
    Processes& processes;
};

// What the dispatcher carries out after an update operation.
struct UpdateOutcome {
    Effects effects;                  // notices, and Refresh where the state changed
    bool show_update_dialog = false;  // send the page the pane "update"
    bool quit = false;                // the new copy runs
    std::optional<std::uint64_t> retry_install_after_ms;  // Timer 2 then
    // An install has started the new copy: let go of the instance lock and the tray icon so that
    // it can take them, and look again after this long (Timer 3).
    bool hand_over = false;
    std::optional<std::uint64_t> watch_after_ms;
    // The new copy did not come up: the old one is back in place; take the lock and icon again.
    bool take_back = false;
};

// What the automatic install looks at besides the updater.
struct InstallCircumstances {
    bool auto_install = true;        // "AutoInstallUpdates"
    bool arranged_recently = false;  // an arrangement less than 30 s ago
    bool main_window_visible = false;
};

inline constexpr std::uint64_t kInstallRetryMs = 60'000;

// Starts a check unless one cannot run now (status "downloading" or "ready", no address or key).
void check_for_updates(UpdaterState& state, bool manual, std::int64_t now_seconds, UpdatePorts ports);
// Starts downloading the offer; its version, or nothing without an offer.
std::optional<std::string> download_update(UpdaterState& state, UpdatePorts ports);
// How often, and how long at most, the old copy looks for the new one to hold the instance lock.
inline constexpr std::uint64_t kWatchStepMs = 150;
inline constexpr std::uint64_t kNewCopyPatienceMs = 15'000;

// Verifies the downloaded file as read back, writes it beside the running executable, swaps the
// two by renaming and starts the new copy; the outcome hands over to it.
UpdateOutcome install_update(UpdaterState& state, bool quiet, UpdatePorts ports);
// One look at the new copy: `taken` is whether another process holds the instance lock now. The
// outcome quits once the new copy holds it; when it has ended first, or has not taken it in
// time, the old executable is put back and the outcome takes the lock back.
UpdateOutcome watch_new_copy(UpdaterState& state, bool taken, UpdatePorts ports);

UpdateOutcome handle_check_result(UpdaterState& state, const CheckResult& result, UpdatePorts ports);
UpdateOutcome handle_download_result(UpdaterState& state, const DownloadResult& result,
                                     const InstallCircumstances& circumstances, UpdatePorts ports);
// After a download, on Timer 2 and after the main window closes.
UpdateOutcome install_automatically(UpdaterState& state, const InstallCircumstances& circumstances,
                                    UpdatePorts ports);

// The user's entry points: tray "updates" and page "checkUpdate"; page "downloadUpdate".
UpdateOutcome check_asked_by_user(UpdaterState& state, std::int64_t now_seconds, UpdatePorts ports);
UpdateOutcome download_asked_by_user(UpdaterState& state, UpdatePorts ports);
// Page "installUpdate": the user asked, so a new copy that does not come up is announced.
UpdateOutcome install_asked_by_user(UpdaterState& state, bool quiet, UpdatePorts ports);

// "…\Brimlet.exe" becomes "…\Brimlet.exe.previous".
std::string backup_path_of(const std::string& exe);
// Where the new copy is written before the swap, and where a new copy that failed is put aside.
std::string staged_path_of(const std::string& exe);
std::string failed_path_of(const std::string& exe);

}  // namespace brimlet
