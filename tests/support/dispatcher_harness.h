#pragma once
// A dispatcher over recording and simulated ports, for tests that drive it with events.
#include "app/dispatcher.h"
#include "support/fake_desktop.h"
#include "support/memory_layout_files.h"
#include "support/memory_registry.h"
#include "support/recording_glides.h"
#include "support/recording_shell.h"

namespace brimlet::testing {

struct DispatcherHarness {
    AppState state;
    RecordingShell shell;
    RecordingPage main_page;
    FakeDesktop desktop;
    RecordingGlides glides;
    MemoryRegistry registry;
    testing::MemoryLayoutFiles layout_files;
    Dispatcher dispatcher{state, shell, main_page, desktop, layout_files, glides, registry};
};

}  // namespace brimlet::testing
