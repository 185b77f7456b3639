#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/engine.h"

namespace brimlet {

// The one application state, owned by the event loop and touched only on the main thread.
struct AppState {
    Engine engine;
    bool page_ready = false;
    std::optional<std::string> pending_pane;
    std::uint64_t display_counter = 0;
    std::uint64_t wake_counter = 0;

    // Builds the state document pushed to the main page.
    std::function<std::string(const AppState&)> state_document;
};

}  // namespace brimlet
