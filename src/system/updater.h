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

struct UpdaterState {
    std::optional<std::string> public_key;   // 32 bytes of a valid Ed25519 key
    std::optional<std::string> feed_address; // an allowed update address
    std::string current_version = "0";
    UpdateStatus status = UpdateStatus::Idle;
    std::optional<Feed> offer;
    std::optional<std::string> downloaded_file;
    bool manual = false;
};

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
// Replaces the running executable with the downloaded file and starts the new copy; the outcome
// says quit once it runs.
UpdateOutcome install_update(UpdaterState& state, bool quiet, UpdatePorts ports);

UpdateOutcome handle_check_result(UpdaterState& state, const CheckResult& result, UpdatePorts ports);
UpdateOutcome handle_download_result(UpdaterState& state, const DownloadResult& result,
                                     const InstallCircumstances& circumstances, UpdatePorts ports);
// After a download, on Timer 2 and after the main window closes.
UpdateOutcome install_automatically(UpdaterState& state, const InstallCircumstances& circumstances,
                                    UpdatePorts ports);

// The user's entry points: tray "updates" and page "checkUpdate"; page "downloadUpdate".
UpdateOutcome check_asked_by_user(UpdaterState& state, std::int64_t now_seconds, UpdatePorts ports);
UpdateOutcome download_asked_by_user(UpdaterState& state, UpdatePorts ports);

// "…\Brimlet.exe" becomes "…\Brimlet.exe.previous".
std::string backup_path_of(const std::string& exe);

}  // namespace brimlet
