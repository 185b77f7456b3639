// The toast page's messages through the dispatcher: ready, size and hidden reach the toast host.
#include <gtest/gtest.h>

#include "app/dispatcher.h"
#include "app/notices.h"
#include "support/fake_desktop.h"
#include "support/memory_layout_files.h"
#include "support/memory_registry.h"
#include "support/recording_glides.h"
#include "support/recording_shell.h"
#include "support/recording_toast_window.h"
#include "web/page_scripts.h"

namespace brimlet {
namespace {

// Joins a real ToastHost to a recording window and page, so a test can follow a notice from
// run_effects to the toast page and the page's replies back to the window.
class DispatcherToast : public ::testing::Test {
protected:
    // The host is made here rather than with the state because toast_window and toast_page are
    // constructed after state.
    void SetUp() override { state.toast = std::make_unique<ToastHost>(toast_window, toast_page); }
    void toast_says(const std::string& json) { dispatcher.dispatch(ToastMessage{json}); }

    AppState state;
    testing::RecordingShell shell;
    testing::RecordingPage main_page;
    testing::FakeDesktop desktop;
    testing::RecordingGlides glides;
    testing::MemoryRegistry registry;
    testing::MemoryLayoutFiles layout_files;
    Dispatcher dispatcher{state, shell, main_page, desktop, layout_files, glides, registry};
    testing::RecordingToastWindow toast_window;
    testing::RecordingPage toast_page;
};

TEST_F(DispatcherToast, ANoticeWaitsForTheToastPageThenTheWindowIsSizedFromTheCard) {
    dispatcher.run_effects({Notify{"Brimlet updated to 1.4", NoticeKind::Applied}});
    EXPECT_TRUE(toast_page.scripts.empty());

    toast_says(R"({"action": "ready"})");
    EXPECT_EQ(toast_page.toast_titles(), std::vector<std::string>{"Brimlet updated to 1.4"});

    // Rounded up, and 100 when the height is missing; 96 DPI.
    toast_says(R"({"action": "size", "w": 300.2})");
    // Left, top, width, height. Width 300.2 becomes 301, and the card is centred near x = 960 with
    // its bottom edge at 976: 876 + 100 here, 896 + 80 below.
    EXPECT_EQ(toast_window.shown_at, (PixelRect{809, 876, 301, 100}));
    EXPECT_EQ(toast_page.scripts.back(), "toastShown()");

    // A width that is not a number falls back to 420, while the valid height of 80 is still used.
    toast_says(R"({"action": "size", "w": "wide", "h": 80})");
    EXPECT_EQ(toast_window.shown_at, (PixelRect{750, 896, 420, 80}));
}

TEST_F(DispatcherToast, HiddenHidesTheWindowAndShowsTheNextWaitingToast) {
    toast_says(R"({"action": "ready"})");
    // Two effects at once, but one toast at a time: the arranged toast goes to the page and
    // "Later" waits for the hidden message.
    dispatcher.run_effects({Arranged{"Home", {}, "manual", 1}, Notify{"Later", NoticeKind::Info}});
    EXPECT_EQ(toast_page.toast_titles(), std::vector<std::string>{"Home arranged"});
    toast_says(R"({"action": "size", "w": 400, "h": 90})");
    EXPECT_TRUE(toast_window.visible);

    toast_says(R"({"action": "hidden"})");
    EXPECT_FALSE(toast_window.visible);
    // The next card is already with the page while the window is still hidden, since the window is
    // shown when the page reports a size.
    EXPECT_EQ(toast_page.toast_titles(), (std::vector<std::string>{"Home arranged", "Later"}));
}

TEST_F(DispatcherToast, WithoutAToastNoToastMessageIsHandled) {
    // The dispatcher must cope with an empty toast pointer for each action below. The fakes belong
    // to the fixture, so they can still be read after the host is gone.
    state.toast.reset();
    for (const char* json : {R"({"action": "ready"})", R"({"action": "size", "w": 300})", R"({"action": "hidden"})",
                             R"({"action": "undo"})", R"({"action": "redo"})"}) {
        toast_says(json);
    }
    EXPECT_TRUE(toast_window.calls.empty());
    EXPECT_TRUE(toast_page.scripts.empty());
}

TEST_F(DispatcherToast, AfterTheToastViewIsLostNoticesReachTheMainPageAsWithoutAToast) {
    toast_says(R"({"action": "ready"})");
    EXPECT_FALSE(dispatcher.dispatch(ToastViewLost{}));
    // Set directly rather than by a ready message, so that only the effects below have anything to
    // send.
    state.page_ready = true;
    shell.active = false;  // the main window is not in front: a toast would have been shown
    // Only the Notify appears among the main page's notices in the check below; Arranged adds none
    // there.
    dispatcher.run_effects({Notify{"Couldn\u2019t check for updates", NoticeKind::Warn},
                            Arranged{"Home", {}, "manual", 1}});
    // A late message from the lost view must not bring its window back.
    toast_says(R"({"action": "size", "w": 300})");

    // Shown in the page, not marked silent, and nothing goes to the lost view or its window.
    EXPECT_EQ(main_page.notices(),
              std::vector<std::string>{notify_message("Couldn\u2019t check for updates", "warn", false)});
    EXPECT_TRUE(toast_page.scripts.empty());
    EXPECT_TRUE(toast_window.calls.empty());
}

}  // namespace
}  // namespace brimlet
