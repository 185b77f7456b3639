/*
 * Sends the page's firstRun message through the dispatcher and checks what the recording fakes
 * saw. With a window to save and the done flag unset, it stores a layout, sets the flag, hides the
 * main window, starts a glide and posts a ShowMain for later. With no window to save it leaves the
 * flag unset and shows a warning, and with the flag already set it only sends the page its state.
 */
#include <gtest/gtest.h>

#include "app/dispatcher.h"
#include "app/notices.h"
#include "support/apply_fixture.h"
#include "support/memory_layout_files.h"
#include "support/memory_registry.h"
#include "support/recording_glides.h"
#include "support/recording_shell.h"
#include "support/recording_toast_window.h"
#include "system/settings.h"
#include "web/page_scripts.h"

namespace brimlet {
namespace {

using testing::saved_window;

// The main page asks for the first run with the name it suggests, its window open and active.
class FirstRun : public ::testing::Test, public testing::ApplyDesktop {
protected:
    void SetUp() override {
        state.page_ready = true;
        shell.visible = shell.active = true;
        state.toast = std::make_unique<ToastHost>(toast_window, toast_page);
        state.toast->page_ready();
    }
    void first_run(const std::string& name) {
        // The name is pasted in unescaped, so it must hold no quotes or backslashes.
        dispatcher.dispatch(PageMessage{R"({"action": "firstRun", "name": ")" + name + "\"}"});
    }
    // A flag that was never written reads as false.
    bool demo_done() { return setting_flag(registry, kDemoDone, false); }

    AppState state;
    testing::RecordingShell shell;
    testing::RecordingPage main_page;
    testing::RecordingGlides glides;
    testing::MemoryRegistry registry;
    testing::MemoryLayoutFiles layout_files;
    // Members are built in declaration order, so this stays below the fakes it is handed; desktop
    // comes from the base class and exists already.
    Dispatcher dispatcher{state, shell, main_page, desktop, layout_files, glides, registry};
    testing::RecordingToastWindow toast_window;
    testing::RecordingPage toast_page;
};

TEST_F(FirstRun, SavesTheWindowsQuietlyThenDemonstratesPuttingThemBack) {
    // Already where the layout puts it: only the demonstration glides a window that stays put.
    run("C:\\a.exe", "a", {480, 260, 960, 520});
    desktop.current = {saved_window("C:\\a.exe", "a")};
    first_run("Office");

    EXPECT_TRUE(state.engine.store.layouts.contains("Office"));
    EXPECT_TRUE(demo_done());
    EXPECT_EQ(shell.hides, 1);
    EXPECT_FALSE(shell.visible);
    // The shell only records the post, so the window stays hidden until the test dispatches
    // ShowMain itself.
    ASSERT_EQ(shell.posted.size(), 1u);
    EXPECT_EQ(shell.posted[0].first, 3400u);
    EXPECT_TRUE(std::holds_alternative<ShowMain>(shell.posted[0].second));
    EXPECT_EQ(glides.started.size(), 1u);
    // The demonstration's own toast, not counted as an arrangement; no "Saved" notice.
    EXPECT_EQ(toast_page.toast_titles(), std::vector<std::string>{"That\u2019s Brimlet"});
    // No value at all, which is stricter than a count of zero.
    EXPECT_EQ(registry.dword(kSettingsKey, kArrangeCount), std::nullopt);
    for (const std::string& notice : main_page.notices()) EXPECT_EQ(notice.find("Saved"), std::string::npos) << notice;

    dispatcher.dispatch(ShowMain{});
    EXPECT_TRUE(shell.visible);
}

TEST_F(FirstRun, WithOnlyMinimisedWindowsNothingIsSavedAndNoDemonstrationRuns) {
    run("C:\\a.exe", "a");  // running, but current_windows leaves minimised windows out
    first_run("Office");

    EXPECT_TRUE(state.engine.store.layouts.empty());
    // Still unset, so a later first run with windows open can give the demonstration.
    EXPECT_FALSE(demo_done());
    EXPECT_EQ(shell.hides, 0);
    EXPECT_TRUE(shell.posted.empty());
    EXPECT_TRUE(glides.started.empty());
    EXPECT_EQ(main_page.notices(), std::vector<std::string>{notify_message(
                                       "No windows to save on this desktop\nMinimized windows aren't included", "warn", false)});
}

TEST_F(FirstRun, OnceTheDemonstrationHasRunItOnlyShowsTheStateAgain) {
    set_setting_flag(registry, kDemoDone, true);
    // There is a window to save, so the empty store below is due to the flag and not to an empty
    // desktop.
    desktop.current = {saved_window("C:\\a.exe", "a")};
    // Drops earlier scripts so that the count below covers this message alone.
    main_page.scripts.clear();
    first_run("Office");

    EXPECT_TRUE(state.engine.store.layouts.empty());
    EXPECT_EQ(shell.hides, 0);
    ASSERT_EQ(main_page.scripts.size(), 1u);
    EXPECT_TRUE(main_page.scripts[0].starts_with("brimletReceive({type: 'state'"));
}

}  // namespace
}  // namespace brimlet
