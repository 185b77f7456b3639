#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <functional>
#include <limits>
#include <numbers>

#include "engine/glide.h"
#include "engine/glide_generation.h"
#include "engine/glide_math.h"
#include "support/fake_desktop.h"

namespace brimlet {
namespace {

using Clock = std::chrono::steady_clock;

const PixelRect kArea{0, 0, 1920, 1080};

GlideMove to(PixelRect target, PixelRect from = {0, 0, 100, 100}, WindowHandle hwnd = 1) {
    return {from, target, kArea, hwnd};
}

TEST(GlideMath, StaggerAndTotalDurationByWindowCount) {
    struct Case { std::size_t n; double stagger, total; };
    const Case cases[] = {{1, 0, 1.25}, {2, 0.28, 1.53}, {7, 1.6 / 6, 2.85}, {9, 0.2, 2.85}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        GlideTiming t = glide_timing(c.n);
        EXPECT_DOUBLE_EQ(t.stagger_s, c.stagger);
        EXPECT_NEAR(t.total_s, c.total, 1e-12);
    }
}

TEST(GlideMath, AnglesGoClockwiseFromTwelveAndACentredWindowGoesFirst) {
    struct Case { const char* name; PixelRect target; double angle; };
    const Case cases[] = {
        {"right half", {960, 0, 960, 1080}, std::numbers::pi / 2},
        {"left half", {0, 0, 960, 1080}, 3 * std::numbers::pi / 2},
        {"top-right quarter", {960, 0, 960, 540}, std::atan2(480.0, 270.0)},
        {"bottom half", {0, 540, 1920, 540}, std::numbers::pi},
        {"full screen", kArea, -1.0},
        {"centre 3 pixels right", {963, 540, 0, 0}, -1.0},
        {"centre 4 pixels right", {964, 540, 0, 0}, std::numbers::pi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(glide_angle(to(c.target)), c.angle);
    }
    EXPECT_NEAR(glide_angle(to({960, 0, 960, 540})), 1.058, 0.001);
}

TEST(GlideMath, TheOrderIsByAngleAndEqualAnglesKeepTheLayoutOrder) {
    std::vector<GlideMove> moves = {to({0, 0, 960, 1080}), to(kArea), to({960, 0, 960, 1080}),
                                    to({0, 0, 960, 1080}), to({100, 100, 1720, 880})};
    EXPECT_EQ(glide_order(moves), (std::vector<std::size_t>{1, 4, 2, 0, 3}));
}

TEST(GlideMath, GatherRectanglesAreCentredWithHalvesTowardZero) {
    EXPECT_EQ(gather_rect(to({5, 5, 960, 540})), (PixelRect{480, 270, 960, 540}));
    EXPECT_EQ(gather_rect({{}, {0, 0, 101, 11}, {-1280, -200, 100, 10}, 1}), (PixelRect{-1280, -200, 101, 11}));
    EXPECT_EQ(gather_rect({{}, {0, 0, 3, 3}, {-1280, -200, 100, 10}, 1}), (PixelRect{-1232, -197, 3, 3}));
}

TEST(GlideMath, EasingAndInterpolationRoundAwayFromZeroAndSaturate) {
    EXPECT_DOUBLE_EQ(ease(0), 0);
    EXPECT_DOUBLE_EQ(ease(0.25), 0.0625);
    EXPECT_DOUBLE_EQ(ease(0.5), 0.5);
    EXPECT_DOUBLE_EQ(ease(0.75), 0.9375);
    EXPECT_DOUBLE_EQ(ease(1), 1);

    constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(lerp_rect({0, 0, 0, 0}, {1, -1, 3, -3}, 0.5), (PixelRect{1, -1, 2, -2}));
    EXPECT_EQ(lerp_rect({lo, hi, 10, 0}, {hi, lo, 20, 0}, 2.0), (PixelRect{hi, lo, 30, 0}));
    // The difference is exact: half of it is -0.5 from either end, which rounds to -1.
    EXPECT_EQ(lerp_rect({lo, hi, 0, 0}, {hi, lo, 0, 0}, 0.5), (PixelRect{-1, -1, 0, 0}));
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(lerp_rect({5, 5, 5, 5}, {9, 9, 9, 9}, nan), (PixelRect{0, 0, 0, 0}));
}

// A clock that only moves when the glide sleeps; `on_sleep` can make a sleep late or change the
// generation, as another apply would.
class SimulatedClock : public GlideClock {
public:
    Clock::time_point start = Clock::time_point(std::chrono::seconds(1000));
    Clock::time_point current = start;
    std::vector<double> sleeps;  // targets, in seconds since start
    std::function<void(int)> on_sleep;

    Clock::time_point now() override { return current; }
    void sleep_until(Clock::time_point when) override {
        sleeps.push_back(seconds(when));
        if (when > current) current = when;
        if (on_sleep) on_sleep(int(sleeps.size()));
    }
    double seconds(Clock::time_point t) const { return std::chrono::duration<double>(t - start).count(); }
    void late_by(double s) { current += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)); }
};

class RunGlide : public ::testing::Test {
protected:
    GlidePlan plan_for(std::vector<GlideMove> moves, bool demo = false) {
        for (const GlideMove& m : moves) desktop.bounds[m.hwnd] = m.from;
        auto plan = plan_glide(std::move(moves), {placement}, demo, glide_generation.load(), desktop);
        EXPECT_TRUE(plan);
        return plan.value_or(GlidePlan{});
    }
    void run(const GlidePlan& plan) {
        run_glide(plan, desktop, clock, [&](FollowUp f) { posted.push_back(std::move(f)); });
    }
    std::vector<PixelRect> requests_of(WindowHandle hwnd) {
        std::vector<PixelRect> out;
        for (auto& [h, r] : desktop.requests)
            if (h == hwnd) out.push_back(r);
        return out;
    }

    FollowUp placement{FollowUpKind::PlacementPass, 5, std::vector<Assignment>{}};
    testing::FakeDesktop desktop;
    SimulatedClock clock;
    std::vector<FollowUp> posted;
};

TEST_F(RunGlide, GathersHoldsAndFliesOutAtSixtyFramesASecondThenPostsItsFollowUps) {
    GlidePlan plan = plan_for({to({960, 0, 960, 1080}, {0, 0, 400, 300}, 1), to({0, 0, 960, 1080}, {0, 0, 400, 300}, 2)});
    run(plan);

    EXPECT_EQ(posted, std::vector<FollowUp>{placement});
    // Frames are due at whole sixtieths of a second from the start, up to the total of 1.53 s.
    ASSERT_EQ(clock.sleeps.size(), 92u);
    for (std::size_t i = 0; i < clock.sleeps.size(); ++i) EXPECT_NEAR(clock.sleeps[i], double(i + 1) / 60, 1e-6);
    for (WindowHandle hwnd : {1u, 2u}) {
        std::vector<PixelRect> path = requests_of(hwnd);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.back(), plan.moves[hwnd - 1].to);
        // Through the middle of the screen at the target size.
        EXPECT_NE(std::find(path.begin(), path.end(), (PixelRect{480, 0, 960, 1080})), path.end());
        for (std::size_t i = 1; i < path.size(); ++i) EXPECT_NE(path[i], path[i - 1]);  // only changes are set
    }
    // The right half (three o'clock) flies out before the left half (nine o'clock).
    // Both gather at (480, 0); the first request after that which leaves it starts the fly-out.
    auto fly_out_start = [&](WindowHandle hwnd) {
        bool gathered = false;
        for (std::size_t i = 0; i < desktop.requests.size(); ++i) {
            if (desktop.requests[i].first != hwnd) continue;
            if (desktop.requests[i].second.x == 480) gathered = true;
            else if (gathered) return i;
        }
        return desktop.requests.size();
    };
    EXPECT_LT(fly_out_start(1), fly_out_start(2));
}

TEST_F(RunGlide, ALateFrameDrawsTheCurrentTimeAndDelayNeverPilesUp) {
    GlidePlan plan = plan_for({to({960, 0, 960, 1080}, {0, 0, 400, 300})});
    clock.on_sleep = [&](int n) {
        if (n == 10) clock.late_by(0.105);  // the tenth sleep wakes 105 ms late
    };
    run(plan);
    // After waking at 10/60 + 0.105 s the next frame is the next sixtieth after that moment.
    ASSERT_GT(clock.sleeps.size(), 11u);
    EXPECT_NEAR(clock.sleeps[9], 10.0 / 60, 1e-6);
    EXPECT_NEAR(clock.sleeps[10], 17.0 / 60, 1e-6);
    EXPECT_NEAR(clock.sleeps[11], 18.0 / 60, 1e-6);
    // The frame drawn late is where the window belongs at that moment.
    double t = 10.0 / 60 + 0.105;
    PixelRect expected = lerp_rect(plan.moves[0].from, plan.gather[0], ease(t / 0.5));
    EXPECT_NE(std::find(desktop.requests.begin(), desktop.requests.end(), std::make_pair(WindowHandle{1}, expected)),
              desktop.requests.end());
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(RunGlide, ANewerApplyStopsItAfterTheFrameAndItPostsNothing) {
    GlidePlan plan = plan_for({to({960, 0, 960, 1080}, {0, 0, 400, 300})});
    std::size_t requests_before_stop = 0;
    clock.on_sleep = [&](int n) {
        if (n != 20) return;
        requests_before_stop = desktop.requests.size();
        ++glide_generation;
    };
    run(plan);
    EXPECT_EQ(clock.sleeps.size(), 20u);
    EXPECT_EQ(desktop.requests.size(), requests_before_stop);
    EXPECT_TRUE(posted.empty());
}

TEST_F(RunGlide, AGlidePlannedBeforeAnotherApplyDrawsNothing) {
    GlidePlan plan = plan_for({to({960, 0, 960, 1080}, {0, 0, 400, 300})});
    ++glide_generation;
    run(plan);
    EXPECT_TRUE(desktop.requests.empty());
    EXPECT_TRUE(posted.empty());
}

TEST_F(RunGlide, AWindowAlreadyAtItsGatherRectangleIsNotTouchedWhileTheOthersGather) {
    PixelRect gather{480, 0, 960, 1080};
    GlidePlan plan = plan_for({to({960, 0, 960, 1080}, gather, 1), to({0, 0, 960, 1080}, {0, 0, 400, 300}, 2)});
    clock.on_sleep = [&](int n) {
        if (n == 39) {  // 0.65 s: the gather phase and the hold are over
            EXPECT_TRUE(requests_of(1).empty());
            EXPECT_FALSE(requests_of(2).empty());
        }
    };
    run(plan);
    EXPECT_EQ(requests_of(1).back(), (PixelRect{960, 0, 960, 1080}));
}

TEST_F(RunGlide, TheDemonstrationGlidesToWhereTheWindowsAlreadyAre) {
    PixelRect at{100, 100, 400, 300};
    GlidePlan plan = plan_for({to(at, at)}, true);
    run(plan);
    std::vector<PixelRect> path = requests_of(1);
    ASSERT_GT(path.size(), 10u);
    EXPECT_NE(std::find(path.begin(), path.end(), gather_rect(to(at))), path.end());
    EXPECT_EQ(path.back(), at);
}

TEST_F(RunGlide, HungAndClosedWindowsAreLeftAloneWhileTheOthersGlide) {
    GlidePlan plan = plan_for({to({960, 0, 960, 1080}, {0, 0, 400, 300}, 1), to({0, 0, 960, 1080}, {0, 0, 400, 300}, 2),
                               to({0, 0, 960, 540}, {0, 0, 400, 300}, 3)});
    desktop.hung.insert(2);
    desktop.bounds.erase(3);
    run(plan);
    EXPECT_TRUE(requests_of(2).empty());
    EXPECT_TRUE(requests_of(3).empty());
    EXPECT_EQ(requests_of(1).back(), (PixelRect{960, 0, 960, 1080}));
    EXPECT_EQ(posted.size(), 1u);
}

// A frame costs one call per moving window: the frame offset is read once for the glide and goes
// with every move, and where a window that keeps up stands is read only now and then.
TEST_F(RunGlide, EachMoveIsOneCallWithTheOffsetReadOnceForTheGlide) {
    GlidePlan plan = plan_for({to({960, 0, 960, 1080}, {0, 0, 400, 300}, 1), to({0, 0, 960, 1080}, {0, 0, 400, 300}, 2)});
    desktop.offsets = {{1, {-7, 0, 14, 7}}, {2, {-8, -1, 16, 9}}};
    desktop.bounds_reads = 0;
    run(plan);
    EXPECT_EQ(desktop.offset_reads, 2);
    for (std::size_t i = 0; i < desktop.requests.size(); ++i)
        EXPECT_EQ(desktop.request_offsets[i], desktop.offsets[desktop.requests[i].first]);
    const std::size_t moves = desktop.requests.size();
    ASSERT_GT(moves, 100u);
    // Each window's first three frames are looked at, then one look in ten moves.
    EXPECT_LE(std::size_t(desktop.bounds_reads), moves / 10 + 2 * 3);
    EXPECT_EQ(requests_of(1).back(), (PixelRect{960, 0, 960, 1080}));
}

// Each window's move is a step of its own: once another apply or an undo has the windows, not
// one more is moved, even in the middle of a frame.
TEST_F(RunGlide, AStopInTheMiddleOfAFrameMovesNoFurtherWindow) {
    GlidePlan plan = plan_for({to({960, 0, 960, 1080}, {0, 0, 400, 300}, 1), to({0, 0, 960, 1080}, {0, 0, 400, 300}, 2),
                               to({0, 0, 960, 540}, {0, 0, 400, 300}, 3)});
    const WindowHandle first_to_fly = plan.moves[plan.order[0]].hwnd;
    int frames_seen = 0;
    desktop.on_request = [&](WindowHandle hwnd) {
        if (hwnd == first_to_fly && ++frames_seen == 10) ++glide_generation;
    };
    run(plan);
    ASSERT_EQ(frames_seen, 10);
    for (std::size_t i = 1; i < plan.order.size(); ++i) {
        WindowHandle later = plan.moves[plan.order[i]].hwnd;
        SCOPED_TRACE(later);
        EXPECT_EQ(requests_of(later).size(), 9u);  // the nine frames before, not the tenth
    }
    EXPECT_TRUE(posted.empty());
}

// A busy application takes its moves late; a glide that kept asking would queue a frame's move
// for it every sixtieth of a second, and the placement pass would wait behind all of them.
TEST_F(RunGlide, ABusyWindowIsAskedAgainOnlyOnceItHasTakenTheLastMove) {
    GlidePlan plan = plan_for({to({960, 0, 960, 1080}, {0, 0, 400, 300}, 1), to({0, 0, 960, 1080}, {0, 0, 400, 300}, 2)});
    desktop.busy.insert(2);
    clock.on_sleep = [&](int n) {
        if (n == 30) {  // half a second on, it takes the one move it was asked for
            ASSERT_EQ(requests_of(2).size(), 1u);
            desktop.bounds[2] = requests_of(2).back();
        }
    };
    run(plan);
    EXPECT_GT(requests_of(1).size(), 50u);
    // Once more after it took the first; that one it never takes.
    EXPECT_EQ(requests_of(2).size(), 2u);
    EXPECT_EQ(requests_of(1).back(), (PixelRect{960, 0, 960, 1080}));
    EXPECT_EQ(posted.size(), 1u);
}

// Window 2 changes a third of a second in: gone, a handle whose move fails is not moved again
// (the system may give the handle to another window); busy, it is found behind within ten moves
// and asked nothing more while it takes none. A refused move (window 3) leaves a window in
// the glide.
TEST_F(RunGlide, AWindowGoneOrTurnedBusyMidGlideIsAskedNoMore) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::size_t most_after;  // moves asked of window 2 after the change
    };
    const Case cases[] = {
        {"gone", [&] { desktop.bounds.erase(2); }, 1},  // the one that failed
        {"busy", [&] { desktop.busy.insert(2); }, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop = {};
        GlidePlan plan = plan_for({to({960, 0, 960, 1080}, {0, 0, 400, 300}, 1),
                                   to({0, 0, 960, 1080}, {0, 0, 400, 300}, 2), to({0, 0, 960, 540}, {0, 0, 400, 300}, 3)});
        desktop.refused.insert(3);
        std::size_t asked_before = 0;
        clock = {};
        clock.on_sleep = [&](int n) {
            if (n != 20) return;
            asked_before = requests_of(2).size();
            c.change();
        };
        posted.clear();
        run(plan);
        ASSERT_GT(asked_before, 5u);
        std::size_t after = requests_of(2).size() - asked_before;
        EXPECT_LE(after, c.most_after);
        EXPECT_GE(after, 1u);
        EXPECT_GT(requests_of(3).size(), 50u);
        EXPECT_EQ(requests_of(1).back(), (PixelRect{960, 0, 960, 1080}));
        EXPECT_EQ(posted.size(), 1u);
    }
}

// Window 2 turns slow once trusted: from the eighth frame on it takes its oldest waiting move
// every third frame. It is found behind with at most ten moves waiting, and from then on it has
// at most one waiting at a time.
TEST_F(RunGlide, AWindowFoundBehindHasOneMoveWaitingAtATime) {
    GlidePlan plan = plan_for({to({960, 0, 960, 1080}, {0, 0, 400, 300}, 1), to({0, 0, 960, 1080}, {0, 0, 400, 300}, 2)});
    std::size_t asked_before = 0, took = 0, peak = 0, most_after_peak = 0, asked_after_peak = 0;
    bool drained = false;
    clock.on_sleep = [&](int n) {
        if (n == 8) {
            asked_before = requests_of(2).size();
            desktop.busy.insert(2);
        }
        if (n <= 8) return;
        std::vector<PixelRect> asked = requests_of(2);
        if (n % 3 == 0 && asked_before + took < asked.size()) desktop.bounds[2] = asked[asked_before + took++];
        const std::size_t waiting = asked.size() - asked_before - took;
        if (!drained) {
            peak = std::max(peak, waiting);
            drained = peak > 1 && waiting == 0;
            asked_after_peak = asked.size();
        } else {
            most_after_peak = std::max(most_after_peak, waiting);
        }
    };
    run(plan);
    EXPECT_GT(peak, 1u);
    EXPECT_LE(peak, 10u);
    ASSERT_TRUE(drained);
    EXPECT_LE(most_after_peak, 1u);
    EXPECT_GE(requests_of(2).size() - asked_after_peak, 3u);  // and it was still asked to move
    EXPECT_EQ(requests_of(1).back(), (PixelRect{960, 0, 960, 1080}));
}


// Two applications, five windows each, whose threads carry out their windows' moves one after
// another in the order asked, each taking `move_ms` of the clock (laying out and painting a
// window under load takes a few milliseconds). Notes how long after its frame each move was
// taken and the most moves ever waiting for one window.
class SlowApplications {
public:
    SlowApplications(testing::FakeDesktop& desktop, SimulatedClock& clock, double move_ms)
        : desktop_(desktop), clock_(clock), move_s_(move_ms / 1000) {
        desktop_.on_request = [this](WindowHandle hwnd) {
            queues_[desktop_.threads[hwnd]].push_back({hwnd, desktop_.requests.back().second, now()});
            std::size_t waiting = 0;
            for (const Waiting& w : queues_[desktop_.threads[hwnd]]) waiting += w.hwnd == hwnd;
            most_waiting = std::max(most_waiting, waiting);
        };
        clock_.on_sleep = [this](int) { take_until(now()); };
    }
    void take_until(double t) {
        for (auto& [thread, queue] : queues_) {
            double& free = free_at_[thread];
            while (!queue.empty() && std::max(free, queue.front().asked_s) + move_s_ <= t) {
                free = std::max(free, queue.front().asked_s) + move_s_;
                desktop_.bounds[queue.front().hwnd] = queue.front().rect;
                lags_ms.push_back((free - queue.front().asked_s) * 1000);
                queue.pop_front();
            }
        }
    }
    double share_within_a_frame() const {
        return double(std::count_if(lags_ms.begin(), lags_ms.end(), [](double lag) { return lag <= 1000.0 / 60; })) /
               double(lags_ms.size());
    }

    std::vector<double> lags_ms;
    std::size_t most_waiting = 0;

private:
    struct Waiting {
        WindowHandle hwnd;
        PixelRect rect;
        double asked_s;
    };
    double now() const { return clock_.seconds(clock_.current); }
    testing::FakeDesktop& desktop_;
    SimulatedClock& clock_;
    double move_s_;
    std::map<std::uint32_t, std::deque<Waiting>> queues_;
    std::map<std::uint32_t, double> free_at_;
};

// A 5 x 2 grid from a common start: windows 1-5 belong to one thread, 6-10 to another.
std::vector<GlideMove> two_applications() {
    std::vector<GlideMove> moves;
    for (WindowHandle w = 1; w <= 10; ++w) {
        const int i = int(w) - 1;
        moves.push_back(to({(i % 5) * 384, (i / 5) * 540, 384, 540}, {60 + i * 25, 60 + i * 20, 400, 300}, w));
    }
    return moves;
}

// An application that cannot take all its windows' moves within a frame is asked fewer a frame,
// its windows taking turns, so that the moves it is asked are taken in time instead of queueing
// behind each other; one that can is asked every move. Either way each window ends where it
// belongs and none has more than one move waiting for long.
TEST_F(RunGlide, AnApplicationSlowerThanTheFrameRateIsAskedOnlyWhatItTakesInAFrame) {
    run(plan_for(two_applications()));
    const std::size_t every_move = desktop.requests.size();
    struct Case {
        double move_ms;
        bool every_move_asked;
    };
    const Case cases[] = {{1.5, true}, {4, false}, {7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move_ms);
        desktop = {};
        clock = {};
        GlidePlan plan = plan_for(two_applications());
        for (WindowHandle w = 1; w <= 10; ++w) {
            desktop.threads[w] = w <= 5 ? 1 : 2;
            desktop.busy.insert(w);  // moves are taken only as the applications get to them
        }
        SlowApplications apps(desktop, clock, c.move_ms);
        run(plan);
        apps.take_until(60);
        EXPECT_GE(apps.share_within_a_frame(), 0.95);
        EXPECT_EQ(apps.most_waiting, 1u);
        EXPECT_EQ(desktop.requests.size() == every_move, c.every_move_asked) << desktop.requests.size();
        EXPECT_LE(std::size_t(desktop.bounds_reads), desktop.requests.size() / 6);
        for (const GlideMove& m : plan.moves) {
            SCOPED_TRACE(m.hwnd);
            EXPECT_EQ(desktop.bounds[m.hwnd], m.to);
            EXPECT_GT(requests_of(m.hwnd).size(), every_move / 10 / 3);  // none is starved of turns
        }
    }
}

}  // namespace
}  // namespace brimlet
