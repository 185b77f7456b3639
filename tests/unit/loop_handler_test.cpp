#include <gtest/gtest.h>

#include "app/loop_handler.h"
#include "support/fake_desktop.h"
#include "support/memory_layout_files.h"
#include "support/memory_registry.h"
#include "support/recording_glides.h"
#include "support/recording_shell.h"

namespace brimlet {
namespace {

class LoopHandler : public ::testing::Test {
protected:
    AppState state;
    testing::RecordingShell shell;
    testing::RecordingPage page;
    testing::FakeDesktop desktop;
    testing::RecordingGlides glides;
    testing::MemoryRegistry registry;
    testing::MemoryLayoutFiles layout_files;
    // Must stay below the other members: C++ initialises members in the order they are declared,
    // and the dispatcher is built from all of them.
    Dispatcher dispatcher{state, shell, page, desktop, layout_files, glides, registry};
};

TEST_F(LoopHandler, ClosingTheMainWindowHidesItAndAsksForTheReadyUpdateTwoSecondsLater) {
    shell.visible = true;
    EXPECT_FALSE(handle_loop_event(dispatcher, WindowEvent::MainCloseRequested));
    EXPECT_EQ(shell.hides, 1);
    EXPECT_FALSE(shell.visible);
    ASSERT_EQ(shell.posted.size(), 1u);
    EXPECT_EQ(shell.posted[0].first, 2000u);
    // The ready update is not requested at once but posted as a timer event with a delay of 2000
    // milliseconds.
    EXPECT_EQ(std::get<Timer>(shell.posted[0].second).id, 2);
}

TEST_F(LoopHandler, FocusPushesTheStateOnceThePageIsReady) {
    shell.visible = true;
    handle_loop_event(dispatcher, WindowEvent::MainFocused);
    EXPECT_TRUE(page.scripts.empty());

    // The page's own "ready" message triggers the first push, so the focus before it had sent
    // nothing.
    handle_loop_event(dispatcher, AppEvent{PageMessage{R"({"action":"ready"})"}});
    ASSERT_EQ(page.scripts.size(), 1u);
    // A window opened meanwhile: the next focus brings the page the new desktop.
    desktop.current = {SavedWindow{"Editor", "C:\\e.exe", "t", "", "", Unit{0, 0, 1, 1}, std::nullopt, std::nullopt}};
    handle_loop_event(dispatcher, WindowEvent::MainFocused);
    ASSERT_EQ(page.scripts.size(), 2u);
    const std::optional<std::string> document = testing::document_of_state_script(page.scripts[1]);
    ASSERT_TRUE(document) << page.scripts[1];
    EXPECT_NE(document->find("\"title\": \"t\""), std::string::npos) << *document;
    handle_loop_event(dispatcher, WindowEvent::MainFocused);
    EXPECT_EQ(page.scripts.size(), 2u) << "nothing changed, nothing sent";
}

TEST_F(LoopHandler, AppEventsGoToTheDispatcherWhichSaysWhenToQuit) {
    EXPECT_FALSE(handle_loop_event(dispatcher, AppEvent{MenuChoice{"open"}}));
    EXPECT_EQ(shell.shows, 1);
    EXPECT_TRUE(handle_loop_event(dispatcher, AppEvent{MenuChoice{"quit"}}));
}

}  // namespace
}  // namespace brimlet
