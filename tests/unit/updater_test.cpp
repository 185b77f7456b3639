// The update status machine on the main thread: checks and downloads are recorded, not run, and
// their results are handed in as the workers would deliver them.
#include <gtest/gtest.h>

#include "support/fake_files.h"
#include "support/fake_processes.h"
#include "support/fake_updates.h"
#include "support/test_signing.h"
#include "system/updater.h"

namespace brimlet {
namespace {

constexpr char kFeedUrl[] = "https://example.com/updates/windows/version.json";
const std::string kExe = "C:\\Users\\Ann\\AppData\\Local\\Brimlet\\Brimlet.exe";
const std::string kDownloaded = "C:\\Users\\Ann\\AppData\\Local\\Temp\\Brimlet-1.5.exe";

// The offer of "new program", signed with the test key.
Feed offer_of(const std::string& version) {
    // The signature covers the bytes "new program" whatever the version is, so an install verifies
    // only if exactly those bytes lie at the downloaded path.
    return Feed{version, "https://example.com/Brimlet-" + version + ".exe",
                testing::base64_of(testing::sign_with_test_key("new program")), "Notes", std::nullopt, "null",
                std::nullopt};
}

// Holds one updater state and the fakes it acts through. Each call changes the same state, so the
// status, offer and manual flag left by one call decide what the next one does. The full path is
// check, check result, download result, install, then watching the new copy.
class Updater : public ::testing::Test {
protected:
    // Tests also call this by hand to start over. It replaces the state and puts the old program
    // back, but recorded checks, downloads and started processes stay until the test clears them.
    void SetUp() override {
        state = make_updater_state(kFeedUrl, testing::test_public_key_base64(), "1.4");
        processes.self_path = kExe;
        files.put_file(kExe, "old program");
    }
    // The ports refer to the fixture's own fakes, which is why a test can read the recorded work
    // from these members after a call.
    UpdatePorts ports() { return {workers, files, processes}; }
    // The automatic check found 1.5 and its download arrived.
    void downloaded_automatically() {
        // Leaves the status at Downloading: the check result only asks for the download, the file
        // is put in place by hand, and the test must still call handle_download_result.
        check_for_updates(state, false, 100, ports());
        handle_check_result(state, {offer_of("1.5")}, ports());
        files.put_file(kDownloaded, "new program");
    }

    UpdaterState state;
    testing::RecordingWorkers workers;
    testing::FakeFiles files;
    testing::FakeProcesses processes;
    // In order, the flags say that automatic installs are on, that something was arranged less
    // than 30 s ago, and that the main window is visible.
    const InstallCircumstances free_to_install{true, false, false};
};

TEST(MakeUpdaterState, KeepsOnlyAValidKeyAndAnAllowedAddress) {
    UpdaterState good = make_updater_state(kFeedUrl, testing::test_public_key_base64(), "1.4");
    EXPECT_EQ(good.public_key, testing::test_public_key());
    EXPECT_EQ(good.feed_address, kFeedUrl);
    EXPECT_EQ(good.current_version, "1.4");
    EXPECT_EQ(good.status, UpdateStatus::Idle);

    std::string small_order_key = testing::base64_of(std::string(32, '\0'));
    // A missing key and an unusable one end the same way, as no key at all, and without a key
    // check_for_updates starts nothing.
    for (const std::optional<std::string>& key : {std::optional<std::string>(), std::optional<std::string>("c2ln"),
                                                  std::optional<std::string>(small_order_key)}) {
        EXPECT_EQ(make_updater_state(kFeedUrl, key, "1.4").public_key, std::nullopt);
    }
    // A plain http address is dropped where the https one above was kept. The missing version on
    // the next line becomes "0" instead of staying empty.
    EXPECT_EQ(make_updater_state("http://example.com/version.json", std::nullopt, "1.4").feed_address, std::nullopt);
    EXPECT_EQ(make_updater_state(std::nullopt, std::nullopt, std::nullopt).current_version, "0");
}

TEST_F(Updater, ChecksOnlyWithAnAddressAndAKeyAndNotWhileDownloadingOrReady) {
    struct Case { const char* what; UpdateStatus status; bool address, key; bool checks; };
    const Case cases[] = {
        {"idle", UpdateStatus::Idle, true, true, true},
        {"available", UpdateStatus::Available, true, true, true},
        {"failed", UpdateStatus::Failed, true, true, true},
        {"downloading", UpdateStatus::Downloading, true, true, false},
        {"ready", UpdateStatus::Ready, true, true, false},
        {"no address", UpdateStatus::Idle, false, true, false},
        {"no key", UpdateStatus::Idle, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case works on a copy, so a status or a removed key does not carry over into the
        // next case.
        UpdaterState s = state;
        s.status = c.status;
        if (!c.address) s.feed_address.reset();
        if (!c.key) s.public_key.reset();
        // The recorder is shared by the cases, so without this the count below would add up from
        // case to case.
        workers.checks.clear();
        check_for_updates(s, true, 1767139200, ports());
        ASSERT_EQ(workers.checks.size(), c.checks ? 1u : 0u);
        if (c.checks) {
            EXPECT_EQ(workers.checks[0].feed_url, kFeedUrl);
            EXPECT_EQ(workers.checks[0].now_seconds, 1767139200);
            // The second argument of check_for_updates is kept in the state, because the result
            // arrives in a later call that has to know whether to announce it.
            EXPECT_TRUE(s.manual);
        }
    }
}

TEST_F(Updater, AManualCheckAnnouncesEachResultAndOffersANewerVersionInTheDialog) {
    check_asked_by_user(state, 100, ports());

    // An empty result means that the check failed. The status returns to Idle and not to Failed,
    // which is how a failed download or install ends.
    UpdateOutcome failed = handle_check_result(state, {}, ports());
    EXPECT_EQ(failed.effects, Effects{(Notify{"Couldn\u2019t check for updates\nCheck your internet connection and try again",
                                              NoticeKind::Warn})});
    EXPECT_EQ(state.status, UpdateStatus::Idle);

    // The manual flag outlasts the failed result, so this second result is announced too without
    // another check. 1.4.0 counts as no newer than 1.4, so there is no offer, and the notice names
    // the running version, not the feed's.
    UpdateOutcome current = handle_check_result(state, {offer_of("1.4.0")}, ports());
    EXPECT_EQ(current.effects, Effects{(Notify{"Brimlet is up to date \u00b7 version 1.4", NoticeKind::Applied})});
    EXPECT_FALSE(state.offer);

    UpdateOutcome newer = handle_check_result(state, {offer_of("1.5")}, ports());
    EXPECT_EQ(newer.effects, Effects{Refresh{}});
    EXPECT_TRUE(newer.show_update_dialog);
    EXPECT_EQ(state.status, UpdateStatus::Available);
    EXPECT_EQ(state.offer, offer_of("1.5"));
    EXPECT_TRUE(workers.downloads.empty()) << "the user chooses when to download";
}

TEST_F(Updater, AnAutomaticCheckDownloadsAnOfferAtOnceAndSaysNothingOtherwise) {
    check_for_updates(state, false, 100, ports());
    // The same two kinds of result that a manual check announces, a failure and no newer version,
    // give no effects here.
    EXPECT_TRUE(handle_check_result(state, {}, ports()).effects.empty());
    EXPECT_TRUE(handle_check_result(state, {offer_of("1.3")}, ports()).effects.empty());

    // 1.3 was ignored just above for being older than 1.4. Naming the running 1.4 in rollbackFrom
    // turns the same version into an offer, so a downgrade needs the feed to ask for it.
    Feed rollback = offer_of("1.3");
    rollback.rollbackFrom = std::vector<std::string>{"1.4"};
    UpdateOutcome outcome = handle_check_result(state, {rollback}, ports());
    EXPECT_EQ(outcome.effects, Effects{Refresh{}});
    EXPECT_FALSE(outcome.show_update_dialog);
    EXPECT_EQ(state.status, UpdateStatus::Downloading);
    ASSERT_EQ(workers.downloads.size(), 1u);
    EXPECT_EQ(workers.downloads[0].offer, rollback);
    EXPECT_EQ(workers.downloads[0].public_key, testing::test_public_key());
    // The folder comes from the files port and not from the state, so the fake decides where
    // downloads go.
    EXPECT_EQ(workers.downloads[0].temp_folder, files.temp);
}

TEST_F(Updater, WithAutomaticInstallsOffADownloadStopsAtReadyAndThePagesInstallActionInstalls) {
    downloaded_automatically();
    UpdateOutcome outcome =
        handle_download_result(state, {kDownloaded}, InstallCircumstances{false, false, false}, ports());
    EXPECT_EQ(outcome.effects, Effects{Refresh{}});
    EXPECT_FALSE(outcome.quit);
    EXPECT_EQ(state.status, UpdateStatus::Ready);
    EXPECT_EQ(state.downloaded_file, kDownloaded);
    // Reaching Ready leaves the program file alone; the swap belongs to install_update.
    EXPECT_EQ(files.file(kExe), "old program");

    UpdateOutcome installed = install_update(state, false, ports());
    EXPECT_TRUE(installed.hand_over);
    EXPECT_FALSE(installed.quit) << "not before the new copy holds the lock";
    EXPECT_EQ(installed.watch_after_ms, kWatchStepMs);
    // After the swap the program's path holds the new bytes and the old ones wait under .previous,
    // ready to be put back if the new copy does not come up. The .new file and the download are
    // used up.
    EXPECT_EQ(files.file(kExe), "new program");
    EXPECT_EQ(files.file(kExe + ".previous"), "old program");
    EXPECT_EQ(files.file(kExe + ".new"), std::nullopt);
    EXPECT_EQ(files.file(kDownloaded), std::nullopt);
    ASSERT_EQ(processes.started.size(), 1u);
    // With false as its second argument install_update passes --updated-shown, as it also does
    // after a manual check. The automatic path passes --updated.
    EXPECT_EQ(processes.started[0], (ProcessStart{kExe, "--updated-shown", false, false}));

    // The second argument says whether the new copy holds the lock. While it is false the outcome
    // asks for another look after kWatchStepMs; once it is true the watch ends, new_copy is
    // cleared and this copy may quit.
    EXPECT_EQ(watch_new_copy(state, false, ports()).watch_after_ms, kWatchStepMs) << "still starting";
    UpdateOutcome up = watch_new_copy(state, true, ports());
    EXPECT_TRUE(up.quit);
    EXPECT_EQ(state.status, UpdateStatus::Idle);
    EXPECT_FALSE(state.new_copy);
}

TEST_F(Updater, InstallsAutomaticallyOnlyWhenTheUserIsNotBusyWithTheProgram) {
    struct Case { const char* what; InstallCircumstances circumstances; bool installs; bool retries; };
    const Case cases[] = {
        {"free", {true, false, false}, true, false},
        {"arranged less than 30 s ago", {true, true, false}, false, true},
        {"main window visible", {true, false, true}, false, true},
        {"automatic installs off", {false, false, false}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The files are replaced before SetUp, because SetUp puts the old program into them; the
        // other way round the program would be missing.
        files = testing::FakeFiles{};
        workers = testing::RecordingWorkers{};
        SetUp();
        processes.started.clear();
        downloaded_automatically();
        UpdateOutcome outcome = handle_download_result(state, {kDownloaded}, c.circumstances, ports());
        EXPECT_EQ(outcome.hand_over, c.installs);
        // A retry after 60,000 ms is asked for only where the obstacle can pass by itself. With
        // automatic installs off there is none, and the update stays at Ready for the user.
        EXPECT_EQ(outcome.retry_install_after_ms, c.retries ? std::optional<std::uint64_t>(60'000) : std::nullopt);
        EXPECT_EQ(processes.started.size(), c.installs ? 1u : 0u);
        if (c.installs) {
            EXPECT_EQ(processes.started[0].arguments, "--updated");
        }
    }
    // Timer 2 tries again; by then nothing stands in the way.
    SetUp();
    downloaded_automatically();
    // The outcome is not needed here. What counts is the state it leaves, Ready with the
    // downloaded file noted, which the later attempt installs from.
    handle_download_result(state, {kDownloaded}, InstallCircumstances{true, false, true}, ports());
    EXPECT_TRUE(install_automatically(state, free_to_install, ports()).hand_over);
}

TEST_F(Updater, AManualCheckDuringADownloadStartsNoSecondOneButMakesItAnnounceAndInstall) {
    downloaded_automatically();
    ASSERT_EQ(state.status, UpdateStatus::Downloading);
    // The automatic check was recorded as well, so the list is cleared to make an empty one below
    // mean that no second check began.
    workers.checks.clear();

    UpdateOutcome asked = check_asked_by_user(state, 200, ports());
    EXPECT_EQ(asked.effects, Effects{(Notify{"Downloading version 1.5\u2026", NoticeKind::Info})});
    EXPECT_TRUE(workers.checks.empty());
    EXPECT_EQ(workers.downloads.size(), 1u);

    // Installed though the main window is visible: the user asked.
    UpdateOutcome done = handle_download_result(state, {kDownloaded}, InstallCircumstances{true, false, true}, ports());
    EXPECT_TRUE(done.hand_over);
    EXPECT_EQ(processes.started.at(0).arguments, "--updated-shown");

    // A fresh state has the manual flag off again, so this download starts as an automatic one
    // until the user's check turns it into a manual one.
    SetUp();
    workers.downloads.clear();
    downloaded_automatically();
    check_asked_by_user(state, 200, ports());
    UpdateOutcome failed = handle_download_result(state, {}, free_to_install, ports());
    // The notice comes on top of the refresh because the user asked. The state ends at Failed,
    // from which a new check is allowed.
    EXPECT_EQ(failed.effects, (Effects{Refresh{}, Notify{"The update didn\u2019t download correctly\nBrimlet will try again "
                                                         "later",
                                                         NoticeKind::Warn}}));
    EXPECT_EQ(state.status, UpdateStatus::Failed);
}

TEST_F(Updater, CheckingWhenReadyShowsTheDialogAndTheDownloadActionAnnouncesItself) {
    EXPECT_TRUE(download_asked_by_user(state, ports()).effects.empty()) << "nothing on offer";
    state.offer = offer_of("1.5");
    UpdateOutcome started = download_asked_by_user(state, ports());
    EXPECT_EQ(started.effects, (Effects{Refresh{}, Notify{"Downloading version 1.5\u2026", NoticeKind::Info}}));
    // Set so that the end of this download is announced and its install does not wait for the main
    // window to close.
    EXPECT_TRUE(state.manual);
    EXPECT_EQ(state.status, UpdateStatus::Downloading);

    // Setting the status is enough here: with Ready the dialog is shown straight away and no check
    // is started.
    state.status = UpdateStatus::Ready;
    EXPECT_TRUE(check_asked_by_user(state, 300, ports()).show_update_dialog);
    EXPECT_TRUE(workers.checks.empty());
}

TEST_F(Updater, AnInstallThatCannotVerifyWriteOrSwapKeepsTheProgramAndFails) {
    // No download means that the file is absent, and an empty failing_path means that no file
    // operation fails.
    struct Case { const char* what; std::optional<std::string> download; std::string failing_path; };
    const Case cases[] = {
        // Checked again as it will run: it may have waited for hours in the temporary folder.
        {"the download was changed since it was verified", "new program, changed", ""},
        {"the download is gone", std::nullopt, ""},
        {"the new copy cannot be written beside the old", "new program", kExe + ".new"},
        {"read-only program folder: no rename", "new program", kExe},
        {"the old copy cannot be put aside", "new program", kExe + ".previous"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files = testing::FakeFiles{};
        SetUp();
        processes.started.clear();
        // Builds by hand the state that a finished download leaves, so that only the install is
        // under test.
        state.offer = offer_of("1.5");
        state.status = UpdateStatus::Ready;
        state.downloaded_file = kDownloaded;
        if (c.download) files.put_file(kDownloaded, *c.download);
        if (!c.failing_path.empty()) files.fail(c.failing_path, 5);  // ERROR_ACCESS_DENIED

        UpdateOutcome outcome = install_update(state, true, ports());

        EXPECT_FALSE(outcome.hand_over);
        EXPECT_EQ(outcome.effects, Effects{Refresh{}});
        EXPECT_EQ(state.status, UpdateStatus::Failed);
        EXPECT_EQ(files.file(kExe), "old program");
        // Whichever step fails, neither side name may remain: the old program is back at its own
        // path and a half-made copy is removed.
        EXPECT_EQ(files.file(kExe + ".previous"), std::nullopt);
        EXPECT_EQ(files.file(kExe + ".new"), std::nullopt);
        // Verifying and swapping come before the start, so a failure in either means that no
        // process was started.
        EXPECT_TRUE(processes.started.empty());
    }
}

TEST_F(Updater, ANewCopyThatDoesNotComeUpIsReplacedByTheOldOneAgain) {
    struct Case { const char* what; bool starts; bool ends_at_once; bool manual; };
    const Case cases[] = {
        {"it cannot be started", false, false, false},
        {"it ends before it takes the lock", true, true, true},
        {"it runs but never takes the lock", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files = testing::FakeFiles{};
        // A start error or an emptied running list would otherwise carry over into the next case.
        processes = testing::FakeProcesses{};
        SetUp();
        state.offer = offer_of("1.5");
        state.status = UpdateStatus::Ready;
        state.manual = c.manual;
        state.downloaded_file = kDownloaded;
        files.put_file(kDownloaded, "new program");
        // With this error install_update puts the old program back itself, so there is no copy to
        // watch and the loop below is skipped.
        if (!c.starts) processes.start_error = 2;

        UpdateOutcome outcome = install_update(state, false, ports());
        int looks = 0;
        if (c.starts) {
            ASSERT_TRUE(outcome.hand_over);
            // Emptying the list makes the new copy look ended while the lock is still not taken.
            if (c.ends_at_once) processes.running.clear();
            // Plays the timer: it looks again as long as the outcome asks for it, and stops at the
            // one that gives up.
            do {
                outcome = watch_new_copy(state, false, ports());
                ++looks;
            } while (outcome.watch_after_ms);
            EXPECT_TRUE(outcome.take_back);
            EXPECT_FALSE(outcome.quit);
            EXPECT_TRUE(outcome.show_update_dialog) << "its window was showing";
            EXPECT_EQ(outcome.effects.size(), c.manual ? 2u : 1u) << "told as a failed download is";
        }
        EXPECT_EQ(files.file(kExe), "old program");
        EXPECT_EQ(files.file(kExe + ".previous"), std::nullopt);
        EXPECT_EQ(files.file(kExe + ".failed"), std::nullopt);
        EXPECT_EQ(state.status, UpdateStatus::Failed);
        EXPECT_FALSE(state.new_copy);
        if (c.starts && !c.ends_at_once) {
            // Looks that ask for another use up the patience one step at a time, and the extra one
            // gives up. If the patience were ten steps, ten looks would ask again and the eleventh
            // would take back.
            EXPECT_EQ(looks, static_cast<int>(kNewCopyPatienceMs / kWatchStepMs) + 1);
            EXPECT_EQ(processes.log.back(), "end 500") << "the hung copy is ended first";
        }
        // A copy that has ended is noticed at the first look, without waiting for the patience to
        // run out.
        if (c.ends_at_once) EXPECT_EQ(looks, 1);
    }
}

TEST(BackupPath, ReplacesTheExtensionWithExePrevious) {
    EXPECT_EQ(backup_path_of("C:\\A\\Brimlet.exe"), "C:\\A\\Brimlet.exe.previous");
    // The dot in the folder A.b is not taken for an extension, so .exe.previous is added to the
    // whole name. An .EXE in capitals on the next line is replaced, not kept in front of it.
    EXPECT_EQ(backup_path_of("C:\\A.b\\Brimlet"), "C:\\A.b\\Brimlet.exe.previous");
    EXPECT_EQ(backup_path_of("C:\\A\\Brimlet.EXE"), "C:\\A\\Brimlet.exe.previous");
}

}  // namespace
}  // namespace brimlet
