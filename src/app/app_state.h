#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "system/install_paths.h"
#include "system/updater.h"
#include "web/toast_host.h"

namespace brimlet {

// The one application state, owned by the event loop and touched only on the main thread.
struct AppState {
    Engine engine;
    bool page_ready = false;
    std::optional<std::string> pending_pane;
    std::uint64_t display_counter = 0;
    std::uint64_t wake_counter = 0;
    // Absent when the toast window could not be created; notices then go to the main page.
    std::unique_ptr<ToastHost> toast;
    UpdaterState updater;

    // Where the installed copy lives; start-up reads it from the environment.
    InstallPaths install_paths;

    // Builds the state document pushed to the main page.
    std::function<std::string(const AppState&)> state_document;
};

}  // namespace brimlet
