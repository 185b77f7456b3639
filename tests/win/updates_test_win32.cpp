// Updates against a feed server on 127.0.0.1 that the tests start: WinHTTP with its cap and its
// time-outs, the check and download threads through the dispatcher, and an install that cannot
// move the program.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/background_posts.h"
#include "app/dispatcher.h"
#include "app/update_workers.h"
#include "loopback_http_server.h"
#include "posted_events.h"
#include "support/dispatcher_harness.h"
#include "support/fake_processes.h"
#include "support/temp_dir.h"
#include "support/test_signing.h"
#include "system/files_win32.h"
#include "system/http_client_win32.h"
#include "system/update_feed.h"
#include "system/settings.h"
#include "text/utf16.h"

namespace brimlet {
namespace {

using testing::LoopbackHttpServer;

// Some real program's bytes to offer as the new version.
std::string program_bytes() {
    // The path may be a Unix one, which Wine reaches through its Z: drive: /build/app.exe is
    // opened as Z:/build/app.exe. A file that cannot be opened gives an empty string, which SetUp
    // of UpdatesOnWine refuses.
    std::string path = BRIMLET_ICON_APP_EXE;
    std::ifstream in(std::filesystem::path(to_wide(path.starts_with("/") ? "Z:" + path : path)), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(WinHttp, ReadsABodyUpToItsCapAndTellsStatusAndFailures) {
    LoopbackHttpServer server;
    ASSERT_NE(server.port(), 0);
    server.serve("/feed.json", "hello");
    WinHttpClient http;

    // The cap equals the length of the body, 5 bytes, and that still counts as whole; one less, as
    // in the next request, cuts it to four and sets over_cap.
    HttpResponse whole = http.get(server.url("/feed.json?t=1"), 5, is_allowed_update_address);
    EXPECT_TRUE(whole.received);
    EXPECT_EQ(whole.status, 200u);
    EXPECT_EQ(whole.body, "hello");
    EXPECT_FALSE(whole.over_cap);

    HttpResponse capped = http.get(server.url("/feed.json"), 4, is_allowed_update_address);
    EXPECT_TRUE(capped.over_cap);
    EXPECT_EQ(capped.body, "hell");

    EXPECT_EQ(http.get(server.url("/absent"), 100, is_allowed_update_address).status, 404u);
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/feed.json?t=1", "/feed.json", "/absent"}));

    std::string gone;  // a port with nothing listening any more
    {
        LoopbackHttpServer closed;
        gone = closed.url("/feed.json");
    }
    EXPECT_FALSE(http.get(gone, 100, is_allowed_update_address).received);
}

TEST(WinHttp, ACheckAgainstAServerThatNeverAnswersEndsWithinItsTimeOut) {
    LoopbackHttpServer server;
    ASSERT_NE(server.port(), 0);
    server.never_answer("/version.json");
    WinHttpClient http(HttpTimeouts{2000, 2000, 2000, 1000});

    auto started = std::chrono::steady_clock::now();
    CheckResult result = run_check(http, {server.url("/version.json"), 1});
    auto took = std::chrono::steady_clock::now() - started;

    EXPECT_FALSE(result.feed);
    EXPECT_EQ(server.requests().size(), 1u) << "the request reached the server, which kept silent";
    // The server would hold the connection until the test ends: only the time-out ended it.
    EXPECT_LT(took, std::chrono::seconds(15));
}

// The dispatcher with the real worker threads, WinHTTP and files; results come back through a
// queue standing in for the event loop.
class UpdatesOnWine : public ::testing::Test, public testing::DispatcherHarness {
protected:
    void SetUp() override {
        ASSERT_NE(server.port(), 0);
        ASSERT_FALSE(exe.empty());
        state.updater = make_updater_state(server.url("/updates/version.json"), testing::test_public_key_base64(), "1.4");
        ASSERT_TRUE(state.updater.feed_address && state.updater.public_key);
        dispatcher.attach_updates(workers, files, processes);
        // The path where the updater is expected to put the file of offer(): the temp folder and
        // the last part of the file's address. A copy left by an earlier run is deleted, or
        // file_in_temp() would report it as this test's.
        downloaded = files.temp_folder() + "\\Brimlet-9.9.9.exe";
        DeleteFileW(to_wide(downloaded).c_str());
    }
    // googletest calls this even after a fatal failure in SetUp, when downloaded may still be
    // empty; the deletion then fails and nothing depends on its result.
    void TearDown() override { DeleteFileW(to_wide(downloaded).c_str()); }

    // Publishes a feed and the file it points to. The signature is made over signed_bytes while
    // served_bytes are sent, so equal arguments give a valid update and different ones a download
    // that must fail verification. A later call, or a later redirect or trickle on the same path,
    // takes the place of the earlier answer.
    void offer(const std::string& signed_bytes, const std::string& served_bytes) {
        server.serve("/updates/version.json", R"({"version": "9.9.9", "url": ")" + server.url("/Brimlet-9.9.9.exe") +
                                                  R"(", "signature": ")" +
                                                  testing::base64_of(testing::sign_with_test_key(signed_bytes)) +
                                                  R"(", "notes": "Test"})");
        server.serve("/Brimlet-9.9.9.exe", served_bytes);
    }
    // Runs the event loop's part until the update settles or 30 s pass.
    void dispatch_until_settled() {
        // Only Ready and Failed end the wait. A check that fails leaves Idle, so a test of that
        // would sit here for the full 30 s and has to wait in another way.
        EXPECT_FALSE(posted.dispatch_until(
            dispatcher,
            [&] { return state.updater.status == UpdateStatus::Ready || state.updater.status == UpdateStatus::Failed; },
            std::chrono::seconds(30)));
    }
    // Nothing when the file cannot be opened, which the tests read as never written; an empty file
    // would give an empty string instead.
    std::optional<std::string> file_in_temp() {
        std::ifstream in(std::filesystem::path(to_wide(downloaded)), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    const std::string exe = program_bytes();
    LoopbackHttpServer server;
    std::string downloaded;
    // Has to stand before workers, whose initialiser calls posted.poster(); members are built in
    // this order and destroyed in reverse, so the workers also go first.
    testing::PostedEvents posted;
    Win32Files files;
    // Short limits, so that a trickling server is given up on within seconds.
    ThreadUpdateWorkers workers{std::make_shared<WinHttpClient>(HttpTimeouts{5000, 5000, 5000, 5000, {8000, 200, 3000}}),
                                std::make_shared<Win32Files>(), posted.poster()};
    testing::FakeProcesses processes;
};

TEST_F(UpdatesOnWine, AnAutomaticCheckDownloadsAndVerifiesAndWithoutAutomaticInstallsStopsAtReady) {
    set_setting_flag(registry, kAutoInstallUpdates, false);
    offer(exe, exe);

    EXPECT_FALSE(dispatcher.dispatch(Timer{kTimerUpdateCheck}));
    dispatch_until_settled();

    EXPECT_EQ(state.updater.status, UpdateStatus::Ready);
    EXPECT_EQ(state.updater.downloaded_file, downloaded);
    EXPECT_EQ(file_in_temp(), exe);
    std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // rfind from position 0 can match only at the very start, so this compares the prefix and
    // leaves open what follows t=.
    EXPECT_EQ(requests[0].rfind("/updates/version.json?t=", 0), 0u);
    EXPECT_EQ(requests[1], "/Brimlet-9.9.9.exe");
    EXPECT_TRUE(processes.started.empty());
}

TEST_F(UpdatesOnWine, ADownloadWhoseSignatureIsForOtherBytesFailsAndWritesNothing) {
    offer(exe, exe + "tampered");

    dispatcher.dispatch(Timer{kTimerUpdateCheck});
    dispatch_until_settled();

    EXPECT_EQ(state.updater.status, UpdateStatus::Failed);
    EXPECT_EQ(file_in_temp(), std::nullopt);
    EXPECT_TRUE(processes.started.empty());
}

// 127.1 is this machine too, but the rule lets plain http reach only the names 127.0.0.1,
// localhost and [::1]: the stand-in for another host that a redirect may not lead to.
TEST_F(UpdatesOnWine, AFeedOrAFileRedirectedToADisallowedHostFailsAndNothingIsFetchedThereOrWritten) {
    LoopbackHttpServer elsewhere;
    ASSERT_NE(elsewhere.port(), 0);
    const std::string other = "http://127.1:" + std::to_string(elsewhere.port());
    offer(exe, exe);
    // The other server has a feed and a file whose signature matches, so a refused update here
    // cannot be put down to a bad signature.
    elsewhere.serve("/version.json", R"({"version": "9.9.9", "url": ")" + other + R"(/Brimlet.exe", "signature": ")" +
                                         testing::base64_of(testing::sign_with_test_key(exe)) + R"("})");
    elsewhere.serve("/Brimlet.exe", exe);
    // Reachable, so only the rule keeps the update away from it.
    ASSERT_EQ(WinHttpClient().get(other + "/Brimlet.exe", 1 << 24, [](std::string_view) { return true; }).status, 200u);
    ASSERT_FALSE(is_allowed_update_address(other + "/Brimlet.exe"));

    server.redirect("/updates/version.json", other + "/version.json");
    dispatcher.dispatch(Timer{kTimerUpdateCheck});
    // The condition counts its own calls: the first compares 0 and leaves 1, the second compares
    // 1, ends the wait and leaves 2. A failed check ends in Idle, which dispatch_until_settled
    // does not take as settled.
    int results = 0;
    posted.dispatch_until(dispatcher, [&] { return results++ == 1; }, std::chrono::seconds(30));
    EXPECT_EQ(results, 2) << "the check's result arrived";
    EXPECT_EQ(state.updater.status, UpdateStatus::Idle);
    EXPECT_FALSE(state.updater.offer);

    // Serves the feed directly again in place of its redirect, so this time the check succeeds and
    // only the file leads elsewhere.
    offer(exe, exe);
    server.redirect("/Brimlet-9.9.9.exe", other + "/Brimlet.exe", 307);
    dispatcher.dispatch(Timer{kTimerUpdateCheck});
    dispatch_until_settled();
    EXPECT_EQ(state.updater.status, UpdateStatus::Failed);
    EXPECT_EQ(file_in_temp(), std::nullopt);
    EXPECT_EQ(elsewhere.requests().size(), 1u) << "only the test's own request reached it";
}

TEST_F(UpdatesOnWine, AFileThatTricklesFailsWithinTheDeadlineAndTheNextCheckRuns) {
    set_setting_flag(registry, kAutoInstallUpdates, false);
    offer(exe, exe);
    server.trickle("/Brimlet-9.9.9.exe", exe, 10'000);
    auto started = std::chrono::steady_clock::now();
    dispatcher.dispatch(Timer{kTimerUpdateCheck});
    dispatch_until_settled();
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(state.updater.status, UpdateStatus::Failed);
    EXPECT_EQ(file_in_temp(), std::nullopt);
    // The deadline is 8 s; the minimum rate ends it sooner.
    EXPECT_LT(took, std::chrono::seconds(12));

    // The server's list keeps growing through the test, so the second round is measured from here:
    // one request for the feed and one for the file.
    const std::size_t asked = server.requests().size();
    server.serve("/Brimlet-9.9.9.exe", exe);
    dispatcher.dispatch(Timer{kTimerUpdateCheck});
    // Waits for Ready alone. The first round left Failed, which dispatch_until_settled would
    // accept at once if it still stood.
    posted.dispatch_until(dispatcher, [&] { return state.updater.status == UpdateStatus::Ready; }, std::chrono::seconds(30));
    EXPECT_EQ(server.requests().size(), asked + 2) << "a new check and download ran";
    EXPECT_EQ(state.updater.status, UpdateStatus::Ready);
    EXPECT_TRUE(file_in_temp() == exe) << "the verified file was written";
}

TEST(WinInstallUpdate, AProgramThatCannotBeMovedAsideStaysAndTheInstallFails) {
    testing::TempDir folder;
    const std::string program = folder.file("Brimlet.exe"), download = folder.file("Brimlet-9.9.9.exe");
    testing::write_file(program, "old program");
    testing::write_file(download, "new program");
    // Held open without sharing deletion, as a folder the user may not change would refuse it.
    HANDLE held = CreateFileW(to_wide(program).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    Win32Files files;
    testing::FakeProcesses processes;
    // Makes install_update take the file in the temporary folder for the running program, so that
    // is what it tries to replace.
    processes.self_path = program;
    // Installing needs neither a check nor a download, but the services passed to install_update
    // include workers; these ignore both calls.
    struct NoWorkers final : UpdateWorkers {
        void start_check(CheckRequest) override {}
        void start_download(DownloadRequest) override {}
    } workers;
    UpdaterState state;
    state.status = UpdateStatus::Ready;
    state.downloaded_file = download;
    // Verified, so that only the rename can stop it.
    state.public_key = testing::test_public_key();
    // The signature covers exactly the bytes written to download above; the address is not
    // fetched, as the workers do nothing.
    state.offer = Feed{"9.9.9", "https://e.com/Brimlet.exe", testing::base64_of(testing::sign_with_test_key("new program")),
                       std::nullopt, std::nullopt, "null", std::nullopt};

    UpdateOutcome outcome = install_update(state, true, {workers, files, processes});
    // The handle has to stay open through install_update, since it is what blocks the rename, and
    // be closed before the folder goes, as it would block deleting the file too.
    CloseHandle(held);

    EXPECT_FALSE(outcome.quit);
    EXPECT_EQ(state.status, UpdateStatus::Failed);
    EXPECT_EQ(testing::read_file(program), "old program");
    EXPECT_FALSE(files.exists(program + ".previous"));
    EXPECT_FALSE(files.exists(program + ".new")) << "the copy written beside it is gone again";
    EXPECT_TRUE(processes.started.empty());
}

}  // namespace
}  // namespace brimlet
