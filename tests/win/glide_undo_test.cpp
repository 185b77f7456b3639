// Undo in the middle of a glide, and what an apply, its glide and an undo leave of the foreground
// and the stacking order: real fixture windows, the real glide threads and placement workers.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <random>
#include <thread>

#include "app/glide_thread.h"
#include "app/placement_workers.h"
#include "fixture_process.h"
#include "rig_apply.h"
#include "running_brimlet.h"

namespace brimlet::testing {
namespace {

using namespace std::chrono_literals;


class GlideUndoOnTheRig : public ::testing::Test, public RigApply {
protected:
    GlideUndoOnTheRig() : RigApply(threads), threads(desktop, shell) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(find_glide_screens());
        dispatcher.attach_placements(placements);
    }
    bool seen(FollowUpKind kind) {
        return std::any_of(shell.dispatched.begin(), shell.dispatched.end(), [&](const AppEvent& e) {
            auto* f = std::get_if<FollowUp>(&e);
            return f && f->kind == kind;
        });
    }
    // Handles what the threads post, as the event loop would, until the passes are over.
    bool settle(std::chrono::milliseconds limit) {
        return shell.run(dispatcher, limit, [&] { return placements.busy() == 0; });
    }

    ThreadGlideStarter threads;
    PlacementWorkers placements{make_shared_win32_desktop(), [this](AppEvent e) { shell.post_after(0, std::move(e)); }};
};

TEST_F(GlideUndoOnTheRig, AnUndoAtAnyMomentOfAGlidePutsEveryWindowBackExactly) {
    std::vector<std::string> specs;
    for (int i = 0; i < 10; ++i)
        specs.push_back("title=Undo " + std::to_string(i) + ";rect=" + std::to_string(60 + 90 * i) + "," +
                        std::to_string(80 + 40 * i) + ",420,300");
    auto fixture = FixtureProcess::start(specs);
    ASSERT_TRUE(fixture);
    std::vector<WindowHandle> windows;
    std::vector<SavedWindow> saved;
    const std::string exe = exe_of(fixture->window("Undo 0"));
    for (int i = 0; i < 10; ++i) {
        const std::string title = "Undo " + std::to_string(i);
        windows.push_back(fixture->window(title));
        // Half to the other screen, half across this one: every window glides a long way.
        saved.push_back(i % 2 ? saved_at(*second, {-1280 + 60 * i, -200 + 50 * i, 600, 400}, exe, title)
                              : saved_at(*primary, {1900 - 600 - 70 * i, 600 - 40 * i, 600, 400}, exe, title));
    }
    add_layout("Ten", saved);
    std::vector<PixelRect> before;
    for (WindowHandle w : windows) before.push_back(visible_bounds(api, w));

    std::mt19937 random(27);
    std::uniform_int_distribution<int> moment_ms(0, 3000);  // the glide of ten takes 2.85 s
    int mid_glide = 0;
    for (int round = 0; round < 50; ++round) {
        const int at = moment_ms(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", undo " + std::to_string(at) + " ms into the apply");
        dispatcher.dispatch(MenuChoice{"apply:Ten"});
        shell.run(dispatcher, std::chrono::milliseconds(at), [] { return false; });
        for (std::size_t i = 0; i < windows.size(); ++i)
            if (!same_placement(visible_bounds(api, windows[i]), before[i])) {
                ++mid_glide;
                break;
            }
        dispatcher.dispatch(ToastMessage{R"({"action": "undo"})"});
        // What the undone apply still has queued (its placement or verify pass) is stale.
        ASSERT_TRUE(settle(5s));
        wait_on_clock(250ms);  // a move asked for asynchronously would have landed by now
        for (std::size_t i = 0; i < windows.size(); ++i) {
            PixelRect now = visible_bounds(api, windows[i]);
            EXPECT_TRUE(same_placement(now, before[i])) << "window " << i << " at " << text(now) << ", was at "
                                                        << text(before[i]);
        }
    }
    // Most undos came while the windows were on their way.
    EXPECT_GE(mid_glide, 35);
}

BOOL CALLBACK collect(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The front-to-back order of these windows among all top-level windows. EnumWindows lists them
// at once, front to back; a walk along GW_HWNDNEXT can meet a window twice while another
// program's windows change places.
std::vector<HWND> stacking_of(const std::vector<HWND>& windows) {
    std::vector<HWND> all, order;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&all));
    for (HWND w : all)
        if (std::find(windows.begin(), windows.end(), w) != windows.end()) order.push_back(w);
    return order;
}

TEST_F(GlideUndoOnTheRig, ApplyGlideAndUndoKeepTheForegroundAndTheStackingOrder) {
    auto fixture = FixtureProcess::start({"title=Maximised later;rect=200,150,500,400",
                                          "title=Restored later;rect=300,250,500,400;maximized",
                                          "title=Glider;rect=400,350,500,400", "title=User's;rect=500,450,600,400"});
    ASSERT_TRUE(fixture);
    HWND users = reinterpret_cast<HWND>(fixture->window("User's"));
    const std::vector<HWND> windows = {reinterpret_cast<HWND>(fixture->window("Maximised later")),
                                       reinterpret_cast<HWND>(fixture->window("Restored later")),
                                       reinterpret_cast<HWND>(fixture->window("Glider")), users};
    const std::string exe = exe_of(fixture->window("Glider"));
    add_layout("Mixed", {saved_at(*second, {-1280, -200, 640, 512}, exe, "Maximised later", true),
                         saved_at(*primary, {960, 0, 960, 520}, exe, "Restored later"),
                         saved_at(*second, {-640, 312, 640, 512}, exe, "Glider")});
    SetForegroundWindow(users);
    ASSERT_EQ(GetForegroundWindow(), users) << "the rig would not give the user's window the foreground";
    // On Windows the foreground window comes to the front; under Wine the raise sometimes never
    // came, or came only when the apply handed the foreground back, and the order read before it
    // was not the user's. The user's window is put in front as Windows would.
    SetWindowPos(users, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const auto raised_by = std::chrono::steady_clock::now() + 2s;
    while (stacking_of(windows).front() != users && std::chrono::steady_clock::now() < raised_by) wait_on_clock(5ms);
    ASSERT_EQ(stacking_of(windows).front(), users) << "the user's window did not come to the front";
    const std::vector<HWND> order = stacking_of(windows);
    ASSERT_EQ(order.size(), 4u);

    dispatcher.dispatch(MenuChoice{"apply:Mixed"});
    ASSERT_TRUE(shell.run(dispatcher, 15s, [&] { return seen(FollowUpKind::VerifyPass) && placements.busy() == 0; }));
    EXPECT_TRUE(IsZoomed(windows[0]));
    EXPECT_FALSE(IsZoomed(windows[1]));
    EXPECT_EQ(GetForegroundWindow(), users) << "after the apply and its glide";
    wait_on_clock(250ms);  // a raise that comes late would have come by now
    EXPECT_EQ(stacking_of(windows), order) << "after the apply and its glide";

    dispatcher.dispatch(ToastMessage{R"({"action": "undo"})"});
    ASSERT_TRUE(settle(5s));
    wait_on_clock(250ms);
    EXPECT_FALSE(IsZoomed(windows[0]));
    EXPECT_TRUE(IsZoomed(windows[1]));
    EXPECT_EQ(GetForegroundWindow(), users) << "after the undo";
    EXPECT_EQ(stacking_of(windows), order) << "after the undo";
}

}  // namespace
}  // namespace brimlet::testing
