// Updates through the dispatcher: the timers, the tray item, the page's actions and the worker
// results reach the updater, and its outcomes reach the page, the toast and the program's end.
#include <gtest/gtest.h>

#include "app/background_posts.h"
#include "app/dispatcher.h"
#include "support/dispatcher_harness.h"
#include "support/fake_files.h"
#include "support/fake_processes.h"
#include "support/fake_updates.h"
#include "support/test_signing.h"
#include "system/registry_values.h"
#include "system/settings.h"

namespace brimlet {
namespace {

constexpr char kFeedUrl[] = "https://example.com/updates/windows/version.json";
const std::string kExe = "C:\\Users\\Ann\\AppData\\Local\\Brimlet\\Brimlet.exe";

// The offer of "new program", signed with the test key.
Feed offer_of(const std::string& version) {
    return Feed{version, "https://example.com/Brimlet.exe", testing::base64_of(testing::sign_with_test_key("new program")),
                std::nullopt, std::nullopt, "null", std::nullopt};
}

class DispatcherUpdates : public ::testing::Test, public testing::DispatcherHarness {
protected:
    void SetUp() override {
        state.updater = make_updater_state(kFeedUrl, testing::test_public_key_base64(), "1.4");
        desktop.clock = std::chrono::system_clock::time_point(std::chrono::seconds(1767139200));
        processes.self_path = kExe;
        files.put_file(kExe, "old program");
        dispatcher.attach_updates(workers, files, processes);
        dispatcher.dispatch(PageMessage{R"({"action": "ready"})"});
    }
    // Notices reach the page once it is ready (there is no toast here).
    bool page_was_told(const std::string& text) const {
        for (const std::string& script : main_page.scripts)
            if (script.find("notify") != std::string::npos && script.find(text) != std::string::npos) return true;
        return false;
    }
    void automatic_installs(bool on) {
        registry.put(kSettingsKey, kAutoInstallUpdates, RegistryData{reg::kDword, std::string(on ? "\1\0\0\0" : "\0\0\0\0", 4)});
    }
    // The automatic check found 1.5 and its download arrived.
    bool check_and_download_automatically() {
        EXPECT_FALSE(dispatcher.dispatch(Timer{kTimerUpdateCheck}));
        EXPECT_EQ(workers.checks.size(), 1u);
        EXPECT_FALSE(dispatcher.dispatch(UpdateResult{CheckResult{offer_of("1.5")}}));
        EXPECT_EQ(workers.downloads.size(), 1u);
        files.put_file(files.temp + "\\Brimlet-1.5.exe", "new program");
        return hands_over(UpdateResult{DownloadResult{files.temp + "\\Brimlet-1.5.exe"}});
    }
    // Dispatches the event; when it installs, the new copy comes up and takes the instance lock
    // at the first look, and the program quits then.
    bool hands_over(AppEvent event) {
        if (dispatcher.dispatch(event)) return true;
        if (shell.instance != std::vector<std::string>{"release"}) return false;
        EXPECT_EQ(shell.posted.back().first, kWatchStepMs);
        EXPECT_EQ(std::get<Timer>(shell.posted.back().second).id, kTimerWatchNewCopy);
        shell.held_elsewhere = [] { return true; };
        return dispatcher.dispatch(Timer{kTimerWatchNewCopy});
    }

    testing::RecordingWorkers workers;
    testing::FakeFiles files;
    testing::FakeProcesses processes;
};

TEST_F(DispatcherUpdates, TheTimersCheckQuietlyAndInstallWhenTheUserIsAway) {
    EXPECT_TRUE(check_and_download_automatically()) << "installed at once: nothing stands in the way";
    EXPECT_EQ(workers.checks[0].now_seconds, 1767139200);
    EXPECT_EQ(processes.started.at(0).arguments, "--updated");
    EXPECT_EQ(files.file(kExe), "new program");
    EXPECT_FALSE(page_was_told("Brimlet"));
}

TEST_F(DispatcherUpdates, WithAutomaticInstallsOffTheUpdateWaitsAtReadyForThePage) {
    automatic_installs(false);
    EXPECT_FALSE(check_and_download_automatically());
    EXPECT_EQ(state.updater.status, UpdateStatus::Ready);
    EXPECT_EQ(files.file(kExe), "old program");

    shell.visible = true;  // the user looks at the update dialog
    EXPECT_TRUE(hands_over(PageMessage{R"({"action": "installUpdate"})"}));
    EXPECT_EQ(processes.started.at(0).arguments, "--updated-shown");
}

TEST_F(DispatcherUpdates, AReadyUpdateWaitsWhileTheMainWindowIsOpenAndInstallsOnTheRetryTimer) {
    shell.visible = true;
    EXPECT_FALSE(check_and_download_automatically());
    ASSERT_EQ(shell.posted.size(), 1u);
    EXPECT_EQ(shell.posted[0].first, 60'000u);
    EXPECT_EQ(std::get<Timer>(shell.posted[0].second).id, kTimerInstallReadyUpdate);

    shell.visible = false;
    EXPECT_TRUE(hands_over(Timer{kTimerInstallReadyUpdate}));
}

TEST_F(DispatcherUpdates, TheTrayItemChecksAsTheUserAndAnnouncesTheResult) {
    EXPECT_FALSE(dispatcher.dispatch(MenuChoice{"updates"}));
    ASSERT_EQ(workers.checks.size(), 1u);
    dispatcher.dispatch(UpdateResult{CheckResult{}});
    EXPECT_TRUE(page_was_told("Couldn\u2019t check for updates"));

    dispatcher.dispatch(MenuChoice{"updates"});
    dispatcher.dispatch(UpdateResult{CheckResult{offer_of("1.5")}});
    EXPECT_EQ(state.updater.status, UpdateStatus::Available);
    EXPECT_TRUE(shell.visible) << "the update dialog opens in the main window";
    EXPECT_EQ(main_page.scripts.back(), R"(brimletReceive({"type":"show","pane":"update"}))");
    EXPECT_TRUE(workers.downloads.empty());

    EXPECT_FALSE(dispatcher.dispatch(PageMessage{R"({"action": "downloadUpdate"})"}));
    EXPECT_EQ(workers.downloads.size(), 1u);
    EXPECT_EQ(state.updater.status, UpdateStatus::Downloading);
}

// The old copy watches the new one: it lets go of the lock and icon, and takes them back with
// its old executable when the new copy ends before it holds the lock.
TEST_F(DispatcherUpdates, ANewCopyThatEndsAtOnceLeavesTheOldOneRunningWithItsLockIconAndWindow) {
    automatic_installs(false);
    EXPECT_FALSE(check_and_download_automatically());
    shell.visible = true;
    const int rebuilds = shell.tray_rebuilds;
    EXPECT_FALSE(dispatcher.dispatch(PageMessage{R"({"action": "installUpdate"})"}));
    EXPECT_EQ(shell.instance, std::vector<std::string>{"release"});
    EXPECT_FALSE(shell.visible) << "the new copy shows its own window";
    EXPECT_EQ(files.file(kExe), "new program");

    processes.running.clear();  // it ended before it took the lock
    EXPECT_FALSE(dispatcher.dispatch(Timer{kTimerWatchNewCopy}));
    EXPECT_EQ(shell.instance, (std::vector<std::string>{"release", "take back"}));
    EXPECT_EQ(files.file(kExe), "old program");
    EXPECT_EQ(state.updater.status, UpdateStatus::Failed);
    EXPECT_GT(shell.tray_rebuilds, rebuilds) << "the menu, and with it the icon, comes back";
    EXPECT_TRUE(shell.visible) << "the window that was showing shows the update's state again";
    EXPECT_TRUE(page_was_told("The update didn\u2019t download correctly"));
}

TEST_F(DispatcherUpdates, ThePagesSwitchFlipsAutomaticInstalls) {
    int rebuilds = shell.tray_rebuilds;
    dispatcher.dispatch(PageMessage{R"({"action": "toggleAutoUpdate"})"});
    EXPECT_EQ(registry.dword(kSettingsKey, kAutoInstallUpdates), 0u);
    dispatcher.dispatch(PageMessage{R"({"action": "toggleAutoUpdate"})"});
    EXPECT_EQ(registry.dword(kSettingsKey, kAutoInstallUpdates), 1u);
    EXPECT_EQ(shell.tray_rebuilds, rebuilds + 2);
}

}  // namespace
}  // namespace brimlet
