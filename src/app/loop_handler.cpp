/*
 * Sorts loop events by which variant alternative they hold; only a dispatched AppEvent can end the
 * loop, since the window's own events return false.
 */
#include "app/loop_handler.h"

#include "app/background_posts.h"

namespace brimlet {

bool handle_loop_event(Dispatcher& dispatcher, const LoopEvent& event) {
    if (const auto* app_event = std::get_if<AppEvent>(&event)) return dispatcher.dispatch(*app_event);
    switch (std::get<WindowEvent>(event)) {
        case WindowEvent::MainCloseRequested:
            dispatcher.hide_main_window();
            // Set after hiding, so the two seconds start with the window gone.
            dispatcher.schedule_event(kInstallAfterCloseDelayMs, Timer{kTimerInstallReadyUpdate});
            break;
        case WindowEvent::MainFocused:
            dispatcher.push_state();
            break;
    }
    return false;
}

}  // namespace brimlet
