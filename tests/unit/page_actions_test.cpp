/*
 * Sends JSON messages, as the web page would, through a real Dispatcher and checks what comes out:
 * the state document pushed back, registry values, shell and toast calls, and saved layouts. SetUp
 * describes one screen with one window and sends "ready", so a test starts with a state already
 * pushed. It then sends an action and reads the newest push with last_state. Desktop, registry,
 * layout files and windows are in-memory doubles that the test can set up and inspect.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "app/dispatcher.h"
#include "engine/layout_store.h"
#include "support/fake_desktop.h"
#include "support/memory_layout_files.h"
#include "support/memory_registry.h"
#include "support/recording_glides.h"
#include "support/recording_shell.h"
#include "support/recording_toast_window.h"
#include "system/settings.h"
#include "system/start_at_login.h"

namespace brimlet {
namespace {

using testing::RecordingPage;
using testing::RecordingShell;

// The dispatcher with the real state document, as the program runs it.
class PageActions : public ::testing::Test {
protected:
    // The desktop must be filled before "ready" is sent, since that message brings the first state
    // push, and the push describes the desktop as it is then.
    void SetUp() override {
        state.install_paths = install_paths("C:\\Users\\me\\AppData\\Local", "C:\\Users\\me\\AppData\\Roaming");
        desktop.screens = {Screen{"aaaaaaaaaaaaaaaa", "Built-in Display", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}};
        // The window fills the left half of the screen and names the uuid of the screen above.
        desktop.current = {SavedWindow{"Editor", "C:\\e.exe", "notes", "aaaaaaaaaaaaaaaa", "Built-in Display",
                                       Unit{0, 0, 0.5, 1}, std::nullopt, std::nullopt}};
        shell.visible = true;
        page(R"({"action": "ready"})");
    }

    bool page(const std::string& json) { return dispatcher.dispatch(PageMessage{json}); }

    // The document of the last state push.
    rapidjson::Document last_state() {
        const std::vector<std::string> states = main_page.states();
        rapidjson::Document d;
        // With no push so far the document stays null, and indexing a null value trips an
        // assertion in RapidJSON. Check IsObject first where a push is in doubt.
        if (!states.empty()) d.Parse(states.back().c_str());
        return d;
    }

    AppState state;
    RecordingShell shell;
    RecordingPage main_page;
    testing::FakeDesktop desktop;
    testing::MemoryRegistry registry;
    testing::RecordingGlides glides;
    testing::MemoryLayoutFiles layout_files;
    // Has to stay the last member: it is built from the ones above, and members are constructed in
    // the order of their declaration.
    Dispatcher dispatcher{state, shell, main_page, desktop, layout_files, glides, registry};
};

TEST_F(PageActions, ReadyGetsTheStateOfTheDesktopAndSettings) {
    rapidjson::Document d = last_state();
    ASSERT_TRUE(d.IsObject());
    EXPECT_EQ(d["layouts"].Size(), 0u);
    EXPECT_STREQ(d["screens"][0]["uuid"].GetString(), "aaaaaaaaaaaaaaaa");
    EXPECT_STREQ(d["current"][0]["title"].GetString(), "notes");
    EXPECT_STREQ(d["suggestedName"].GetString(), "Laptop only");
    // No action has written a setting yet, so these are the defaults: automatic updates on, tour
    // and demo not done.
    EXPECT_TRUE(d["update"]["automatic"].GetBool());
    EXPECT_FALSE(d["tourDone"].GetBool());
    EXPECT_FALSE(d["demoDone"].GetBool());
}

TEST_F(PageActions, SaveShowsTheNewLayoutInTheNextState) {
    EXPECT_FALSE(page(R"({"action": "save", "name": "Desk"})"));
    rapidjson::Document d = last_state();
    // ASSERT and not EXPECT, because the lines below index the first layout and must not run on an
    // empty array.
    ASSERT_EQ(d["layouts"].Size(), 1u);
    EXPECT_STREQ(d["layouts"][0]["name"].GetString(), "Desk");
    // The layout was just taken from the windows on the desktop, so it matches them at once.
    EXPECT_TRUE(d["layouts"][0]["matchesCurrent"].GetBool());
    EXPECT_STREQ(d["layouts"][0]["windows"][0]["bundleID"].GetString(), "C:\\e.exe");
    EXPECT_STREQ(d["suggestedName"].GetString(), "Desk");
}

TEST_F(PageActions, SettingsActionsWriteTheRegistryAndShowInTheState) {
    page(R"({"action": "tourDone"})");
    EXPECT_EQ(registry.dword(kSettingsKey, kTourDone), 1u);

    // Counted from here, so that rebuilds caused by earlier messages do not matter.
    int rebuilds = shell.tray_rebuilds;
    page(R"({"action": "toggleAutoUpdate"})");
    // A missing value counts as on, so the first toggle writes 0 and the second one 1.
    EXPECT_EQ(registry.dword(kSettingsKey, kAutoInstallUpdates), 0u);
    EXPECT_EQ(shell.tray_rebuilds, rebuilds + 1);
    rapidjson::Document d = last_state();
    EXPECT_FALSE(d["update"]["automatic"].GetBool());
    EXPECT_TRUE(d["tourDone"].GetBool());
    page(R"({"action": "toggleAutoUpdate"})");
    EXPECT_EQ(registry.dword(kSettingsKey, kAutoInstallUpdates), 1u);
    EXPECT_TRUE(last_state()["update"]["automatic"].GetBool());
}

TEST_F(PageActions, StartAtLoginFollowsTheToggle) {
    EXPECT_FALSE(last_state()["launchAtLogin"].GetBool());
    page(R"({"action": "toggleLogin"})");
    EXPECT_TRUE(is_start_at_login(registry));
    EXPECT_TRUE(last_state()["launchAtLogin"].GetBool());
    page(R"({"action": "toggleLogin"})");
    EXPECT_FALSE(is_start_at_login(registry));
    EXPECT_FALSE(last_state()["launchAtLogin"].GetBool());
}

TEST_F(PageActions, TheUpdateObjectShowsTheUpdatersOffer) {
    rapidjson::Document idle = last_state();
    EXPECT_STREQ(idle["update"]["status"].GetString(), "idle");
    EXPECT_TRUE(idle["update"]["version"].IsNull());
    EXPECT_TRUE(idle["update"]["changes"].IsNull());

    Feed offer;
    offer.version = "1.5";
    offer.notes = "Faster";
    // The changes are held as JSON text but must reach the page as a real array, not as a quoted
    // string: the last check indexes into them.
    offer.changes_json = R"([{"version":"1.5","date":"2026-12-01","items":[{"text":"Quicker glides"}]}])";
    state.updater.offer = offer;
    state.updater.status = UpdateStatus::Available;
    // The updater was changed directly and not through a message, so the push has to be asked for.
    dispatcher.push_state();
    rapidjson::Document d = last_state();
    EXPECT_STREQ(d["update"]["status"].GetString(), "available");
    EXPECT_STREQ(d["update"]["version"].GetString(), "1.5");
    EXPECT_STREQ(d["update"]["notes"].GetString(), "Faster");
    EXPECT_STREQ(d["update"]["changes"][0]["items"][0]["text"].GetString(), "Quicker glides");
}

TEST_F(PageActions, ToastMessagesReachTheToastWindow) {
    testing::RecordingToastWindow window;
    RecordingPage toast_page;
    state.toast = std::make_unique<ToastHost>(window, toast_page);
    state.toast->show_toast(ToastDescription{"Saved", "", {}, "ok", std::nullopt, 3.0});
    EXPECT_TRUE(toast_page.scripts.empty()) << "held back until the toast page is ready";

    // The toast page has a "ready" of its own, apart from the main page's in SetUp, and it
    // releases the waiting toast.
    dispatcher.dispatch(ToastMessage{R"({"action": "ready"})"});
    ASSERT_EQ(toast_page.toast_titles(), std::vector<std::string>{"Saved"});
    dispatcher.dispatch(ToastMessage{R"({"action": "size", "w": 300.2})"});
    // The width 300.2 is rounded up to 301 and the missing height takes its default of 100. The
    // whole list is compared, so the order counts too: move, then dpi, then show.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"move 10,840", "dpi", "show 809,876 301x100"}));
    EXPECT_EQ(toast_page.scripts.back(), "toastShown()");
    dispatcher.dispatch(ToastMessage{R"({"action": "hidden"})"});
    EXPECT_EQ(window.calls.back(), "hide");
    EXPECT_FALSE(state.toast->on_show());
    // A page's message never reaches the toast, nor the toast's the page.
    dispatcher.dispatch(PageMessage{R"({"action": "size", "w": 10})"});
    EXPECT_EQ(window.calls.back(), "hide");
}

TEST_F(PageActions, OpenUrlHandsTheAddressOverAsSent) {
    page(R"({"action": "openURL", "url": "https://example.com/a?b=1"})");
    // A number is no address, so it reads as an empty string, and the shell is still called with
    // it.
    page(R"({"action": "openURL", "url": 5})");
    EXPECT_EQ(shell.opened_urls, (std::vector<std::string>{"https://example.com/a?b=1", ""}));
}

// A name that is not valid UTF-8 used to be saved as it came and then make the whole layouts
// file unreadable at the next start.
TEST_F(PageActions, InvalidTextFromThePageNeverMakesTheLayoutsFileUnreadable) {
    page(R"({"action": "save", "name": "Desk\udc00"})");
    page("{\"action\": \"save\", \"name\": \"Caf\xE9\"}");
    page(R"({"action": "save", "name": "Home"})");
    page(R"({"action": "rename", "name": "Home", "newName": "Ho\udfffme"})");

    // Reads back what the dispatcher wrote into the same in-memory files, as the next start would.
    Engine reloaded = load_store(layout_files, desktop);
    EXPECT_FALSE(reloaded.set_aside_before_save) << "the file must still be readable";
    // Equality shows that the names were repaired before they entered the store, not just on their
    // way into the file.
    EXPECT_EQ(reloaded.store, state.engine.store);
    std::vector<std::string> names;
    for (const auto& [name, layout] : reloaded.store.layouts) names.push_back(name);
    const std::string R = "\xEF\xBF\xBD";
    // The names come in sorted order, not in the order of saving, and "Home" is gone because the
    // rename replaced it.
    EXPECT_EQ(names, (std::vector<std::string>{"Caf" + R, "Desk" + R + R + R, "Ho" + R + R + R + "me"}));
}

}  // namespace
}  // namespace brimlet
