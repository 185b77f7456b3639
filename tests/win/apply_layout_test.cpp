// Applying layouts of real fixture windows on the rig's two screens, through the dispatcher, with
// the placement passes following at once (no glide).
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <thread>

#include "fixture_process.h"
#include "rig_apply.h"
#include "text/utf16.h"

namespace brimlet::testing {
namespace {

using namespace std::chrono_literals;

// The screens win_screens (tests/win/CMakeLists.txt) sets up.
const PixelRect kPrimary{0, 0, 1920, 1080};
const PixelRect kSecond{-1280, -200, 1280, 1024};

// Given by the build as a path of the build machine; Wine shows that file system as drive Z:.
std::string window_fixture_exe() {
    std::string path = BRIMLET_WINDOW_FIXTURE_EXE;
    if (path.starts_with("/")) {
        path = "Z:" + path;
        for (char& c : path) if (c == '/') c = '\\';
    }
    return path;
}

class ApplyOnTheRig : public ::testing::Test, public RigApply {
protected:
    ApplyOnTheRig() : RigApply(no_glides) {}
    void SetUp() override {
        primary = screen_at(kPrimary);
        second = screen_at(kSecond);
        ASSERT_TRUE(screens.size() == 2 && primary && second)
            << "run through CTest, whose win_screens test sets the screens";
    }
    PixelRect bounds(WindowHandle hwnd) { return visible_bounds(api, hwnd); }

    NoGlides no_glides;
    const Screen* primary = nullptr;
    const Screen* second = nullptr;
};

TEST_F(ApplyOnTheRig, StartsAClosedAppAndArrangesItsWindowWhenItAppears) {
    // A copy of the fixture that opens its window when started without arguments.
    std::string exe = dir.file("Launched.exe");
    ASSERT_TRUE(CopyFileW(to_wide(window_fixture_exe()).c_str(), to_wide(exe).c_str(), FALSE));
    write_file(dir.file("Launched.windows"), "title=Launched window;rect=50,60,500,400\n");
    SavedWindow saved = saved_at(*second, {-1200, -150, 800, 600}, exe, "Launched window");
    add_layout("Launch", {saved});

    dispatcher.dispatch(MenuChoice{"apply:Launch"});
    EXPECT_TRUE(toast_shown("Launch arranged"));
    EXPECT_FALSE(apply_closed("Launch"));  // until the started app has been handled
    EXPECT_TRUE(shell.run(dispatcher, 25s, [&] { return apply_closed("Launch"); }));

    auto windows = desktop.windows_of_exe(exe);
    ASSERT_EQ(windows.size(), 1u);
    WindowHandle launched = windows[0].hwnd;
    EXPECT_EQ(bounds(launched), target_of(saved)) << text(bounds(launched));
    EXPECT_FALSE(toast_shown("Couldn't open Fixture"));

    // The started app is ours to end.
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, api.window_process_id(launched))) {
        TerminateProcess(process, 0);
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
}

TEST_F(ApplyOnTheRig, AHungAppDoesNotStallTheArrangementOfTheOthers) {
    auto steady = FixtureProcess::start({"title=Steady one;rect=100,100,400,300", "title=Steady two;rect=150,150,400,300"});
    auto frozen = FixtureProcess::start({"title=Frozen;rect=200,200,400,300"});
    ASSERT_TRUE(steady && frozen);
    WindowHandle one = steady->window("Steady one"), two = steady->window("Steady two"), cold = frozen->window("Frozen");
    ASSERT_TRUE(one && two && cold);
    const std::string exe = exe_of(one);
    std::vector<SavedWindow> saved = {saved_at(*primary, {960, 0, 960, 520}, exe, "Steady one"),
                                      saved_at(*primary, {0, 520, 960, 520}, exe, "Frozen"),
                                      saved_at(*second, {-1280, -200, 640, 512}, exe, "Steady two")};
    add_layout("Busy", saved);
    const PixelRect cold_before = bounds(cold);

    // The system calls an application hung once it has taken no messages for 5 s.
    ASSERT_TRUE(frozen->hang(30000));
    auto until = std::chrono::steady_clock::now() + 10s;
    while (!api.is_hung_app_window(cold) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(api.is_hung_app_window(cold));

    // A generous bound: waiting on the frozen app would take the 30 s of its hang.
    auto start = std::chrono::steady_clock::now();
    dispatcher.dispatch(MenuChoice{"apply:Busy"});
    EXPECT_TRUE(shell.run(dispatcher, 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);

    EXPECT_TRUE(toast_shown("Busy arranged"));
    ASSERT_FALSE(toast_page.scripts.empty());
    EXPECT_NE(toast_page.scripts.back().find("3 windows put in place"), std::string::npos);
    EXPECT_EQ(bounds(one), target_of(saved[0])) << text(bounds(one));
    EXPECT_EQ(bounds(two), target_of(saved[2])) << text(bounds(two));
    EXPECT_EQ(bounds(cold), cold_before) << text(bounds(cold));
}

}  // namespace
}  // namespace brimlet::testing
