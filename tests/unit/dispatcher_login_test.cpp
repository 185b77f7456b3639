#include <gtest/gtest.h>

#include "app/dispatcher.h"
#include "support/fake_desktop.h"
#include "support/memory_layout_files.h"
#include "support/memory_registry.h"
#include "support/recording_glides.h"
#include "support/recording_shell.h"
#include "system/processes.h"
#include "system/start_at_login.h"

namespace brimlet {
namespace {

class DispatcherLogin : public ::testing::Test {
protected:
    void SetUp() override {
        state.install_paths = install_paths("C:\\Users\\Ann\\AppData\\Local", "C:\\Users\\Ann\\AppData\\Roaming");
        // Reads the registry at each call, so a flag sent before the write would fail the tests.
        state.state_document = [this](const AppState&) {
            return std::string(is_start_at_login(registry) ? "{\"launchAtLogin\":true}" : "{\"launchAtLogin\":false}");
        };
        dispatcher.dispatch(PageMessage{R"({"action": "ready"})"});
        shell.show_main_window();
        // Drops what the setup itself sent, so that the count of one script below belongs to the
        // menu choice alone.
        main_page.scripts.clear();
    }

    AppState state;
    testing::RecordingShell shell;
    testing::RecordingPage main_page;
    testing::FakeDesktop desktop;
    testing::RecordingGlides glides;
    testing::MemoryRegistry registry;
    testing::MemoryLayoutFiles layout_files;
    // Declared after the objects it is built on: members are constructed in this order and
    // destroyed in reverse.
    Dispatcher dispatcher{state, shell, main_page, desktop, layout_files, glides, registry};
};

TEST_F(DispatcherLogin, TheMenuItemAndThePageActionEachFlipStartAtLoginAndShowIt) {
    dispatcher.dispatch(MenuChoice{"login"});
    EXPECT_EQ(registry.text(kRunKey, "Brimlet"),
              "\"C:\\Users\\Ann\\AppData\\Local\\Programs\\Brimlet\\Brimlet.exe\" --login");
    ASSERT_EQ(main_page.scripts.size(), 1u);
    EXPECT_EQ(testing::document_of_state_script(main_page.scripts[0]), R"({"launchAtLogin":true})");
    EXPECT_EQ(shell.tray_rebuilds, 1);

    dispatcher.dispatch(PageMessage{R"({"action": "toggleLogin"})"});
    // Switching off leaves no value behind, not an empty one.
    EXPECT_FALSE(registry.value(kRunKey, "Brimlet"));
    EXPECT_EQ(testing::document_of_state_script(main_page.scripts.back()), R"({"launchAtLogin":false})");
    EXPECT_EQ(shell.tray_rebuilds, 2);
}

TEST_F(DispatcherLogin, AFailureIsAWarningAndTheStateIsShownAnyway) {
    registry.fail_writing(kRunKey, 5);
    dispatcher.dispatch(PageMessage{R"({"action": "toggleLogin"})"});
    ASSERT_EQ(main_page.notices().size(), 1u);
    EXPECT_NE(main_page.notices()[0].find("Couldn't change Start at Login: " + system_error_text(5)), std::string::npos)
        << main_page.notices()[0];
    EXPECT_NE(main_page.notices()[0].find("warn"), std::string::npos);
    // The write failed, so the page is told the unchanged state, false, and not the one asked for.
    EXPECT_EQ(testing::document_of_state_script(main_page.scripts.back()), R"({"launchAtLogin":false})");
    EXPECT_EQ(shell.tray_rebuilds, 1);
}

}  // namespace
}  // namespace brimlet
