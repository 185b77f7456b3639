#pragma once
// The layout engine's state. The dispatcher owns one and changes it only through the engine's
// operations.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/apply_records.h"
#include "engine/layout_records.h"

namespace brimlet {

struct Engine {
    Store store;
    std::optional<std::string> last_applied;
    std::string known_setup_key;

    // The file on disk could not be loaded; it is set aside before the first save so that the
    // user's data is never overwritten by an empty store.
    bool set_aside_before_save = false;
    // The last save failed and the user was told; the next failure is not told again until a
    // save has succeeded.
    bool save_failure_told = false;

    // Applying. Every apply and every undo advances apply_seq; follow-ups carrying an older
    // number are dropped.
    std::uint64_t apply_seq = 0;
    std::vector<UndoEntry> undo_snapshot;
    std::optional<std::string> redo_name;
    std::map<std::string, PendingLaunch> pending_launches;  // by executable path, exact text
    std::optional<PendingResult> pending_result;
    std::optional<MonotonicTime> last_arranged_at;
    // The screens the last apply read and when, for placement passes that run at once after it
    // (no glide between): the same moment, so the same reading. Taken by whoever uses it.
    struct ScreensRead {
        MonotonicTime at;
        std::vector<Screen> screens;
    };
    std::optional<ScreensRead> apply_screens;
    bool demo = false;  // only while an apply for the first-run demonstration runs
};

}  // namespace brimlet
