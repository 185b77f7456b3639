#pragma once
// Where the moves of placement passes run: a call that moves another program's window waits for
// that program, so the real program runs them away from the event loop, one application at a
// time, each on its own, and a slow application holds up only its own windows.
#include <cstdint>
#include <functional>
#include <optional>

#include "app/app_event.h"
#include "engine/desktop.h"

namespace brimlet {

class PlacementRunner {
public:
    // Work gets the runner's desktop; the event it returns, if any, goes to the event loop.
    using Work = std::function<std::optional<AppEvent>(Desktop&)>;
    virtual ~PlacementRunner() = default;
    // After the work given earlier for the same process.
    virtual void run(std::uint32_t process, Work work) = 0;
};

}  // namespace brimlet
