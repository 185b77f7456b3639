// The glide with real fixture windows on the rig's two screens: the fixture records every
// rectangle it is given, so the path of each window can be read back afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/glide_thread.h"
#include "engine/glide_math.h"
#include "fixture_process.h"
#include "rig_apply.h"

namespace brimlet::testing {
namespace {

using namespace std::chrono_literals;


long long now_us() {
    LARGE_INTEGER count{}, frequency{};
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<long long>(count.QuadPart * 1'000'000.0 / frequency.QuadPart);
}

bool is_follow_up(const AppEvent& e, FollowUpKind kind, std::uint64_t seq) {
    auto* f = std::get_if<FollowUp>(&e);
    return f && f->kind == kind && f->seq == seq;
}

class GlideOnTheRig : public ::testing::Test, public RigApply {
protected:
    GlideOnTheRig() : RigApply(threads), threads(desktop, shell) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(find_glide_screens());
    }
    bool seen(FollowUpKind kind, std::uint64_t seq) {
        return std::any_of(shell.dispatched.begin(), shell.dispatched.end(),
                           [&](const AppEvent& e) { return is_follow_up(e, kind, seq); });
    }

    ThreadGlideStarter threads;
};

TEST_F(GlideOnTheRig, WindowsGatherAndFlyOutClockwiseToTheirTargetsAndThePlacementPassMovesNone) {
    auto fixture = FixtureProcess::start({"title=Glide A;rect=100,100,400,300", "title=Glide B;rect=300,400,500,300",
                                          "title=Glide C;rect=-1100,0,400,300", "title=Glide D;rect=-900,300,300,200"});
    ASSERT_TRUE(fixture);
    const std::string exe = exe_of(fixture->window("Glide A"));
    std::vector<SavedWindow> saved = {saved_at(*primary, {960, 0, 960, 520}, exe, "Glide A"),        // top right
                                      saved_at(*primary, {0, 0, 960, 1040}, exe, "Glide B"),         // left half
                                      saved_at(*second, {-640, -200, 640, 1024}, exe, "Glide C"),    // right half
                                      saved_at(*second, {-1280, 312, 640, 512}, exe, "Glide D")};   // bottom left
    add_layout("Four", saved);
    std::vector<GlideMove> moves;
    for (const SavedWindow& w : saved) {
        PlacementTarget t = placement_target(w, screens);
        moves.push_back({{}, t.target, t.area, fixture->window(w.title)});
    }
    ASSERT_EQ(glide_order(moves), (std::vector<std::size_t>{0, 2, 3, 1}));

    std::map<WindowHandle, std::size_t> steps_before_placement;
    dispatcher.dispatch(MenuChoice{"apply:Four"});
    ASSERT_TRUE(shell.run(
        dispatcher, 10s, [&] { return seen(FollowUpKind::VerifyPass, 1); },
        [&](const AppEvent& e) {
            if (!is_follow_up(e, FollowUpKind::PlacementPass, 1)) return;
            std::this_thread::sleep_for(150ms);  // the fixture takes the glide's last moves first
            for (auto& [hwnd, path] : fixture->positions()) steps_before_placement[hwnd] = path.size();
        }));

    auto paths = fixture->positions();
    std::vector<long long> fly_out_start;
    for (const GlideMove& m : moves) {
        SCOPED_TRACE(text(m.to));
        const auto& path = paths[m.hwnd];
        ASSERT_GT(path.size(), 3u) << "more than one position between start and target";
        EXPECT_EQ(path.back().outer, m.to);
        EXPECT_EQ(visible_bounds(api, m.hwnd), m.to);
        // The placement and verify passes found every window in place.
        EXPECT_EQ(steps_before_placement[m.hwnd], path.size());
        PixelRect gather = gather_rect(m);
        auto gathered = std::find_if(path.begin(), path.end(), [&](const auto& s) { return s.outer == gather; });
        ASSERT_NE(gathered, path.end()) << "passes through the middle of its screen";
        auto leaves = std::find_if(gathered, path.end(), [&](const auto& s) { return s.outer != gather; });
        ASSERT_NE(leaves, path.end());
        fly_out_start.push_back(leaves->at_us);
    }
    // Clockwise from twelve o'clock on each screen: A, C, D, B.
    EXPECT_LT(fly_out_start[0], fly_out_start[2]);
    EXPECT_LT(fly_out_start[2], fly_out_start[3]);
    EXPECT_LT(fly_out_start[3], fly_out_start[1]);
}

TEST_F(GlideOnTheRig, AnotherApplyStopsTheGlideWithinOneFrame) {
    auto fixture = FixtureProcess::start({"title=Flying;rect=100,100,400,300", "title=Other;rect=500,500,400,300"});
    ASSERT_TRUE(fixture);
    WindowHandle flying = fixture->window("Flying");
    const std::string exe = exe_of(flying);
    SavedWindow far_away = saved_at(*second, {-1280, -200, 640, 512}, exe, "Flying");
    add_layout("Long", {far_away});
    add_layout("Short", {saved_at(*primary, {960, 520, 960, 520}, exe, "Other")});

    dispatcher.dispatch(MenuChoice{"apply:Long"});
    std::this_thread::sleep_for(750ms);  // gathered, and on its way out until 1.25 s
    dispatcher.dispatch(MenuChoice{"apply:Short"});
    const long long stopped_at = now_us();
    ASSERT_TRUE(shell.run(dispatcher, 10s, [&] { return seen(FollowUpKind::VerifyPass, 2); }));

    const auto& path = fixture->positions()[flying];
    ASSERT_FALSE(path.empty());
    // One frame is 16.7 ms. The fixture records a move when it has taken it, which on a busy
    // machine can be a while later; a glide that went on would move it for another 500 ms.
    EXPECT_LT(path.back().at_us, stopped_at + 16'667 + 100'000);
    EXPECT_NE(path.back().outer, target_of(far_away));
    EXPECT_FALSE(seen(FollowUpKind::PlacementPass, 1)) << "the stopped glide posted its placement pass";
}

}  // namespace
}  // namespace brimlet::testing
