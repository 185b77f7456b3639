#include "engine/glide.h"

#include <algorithm>
#include <cmath>

#include "engine/glide_generation.h"
#include "engine/glide_math.h"

namespace brimlet {
namespace {

using Clock = std::chrono::steady_clock;

bool generation_is(std::uint64_t g) { return glide_generation.load() == g; }

// Where move k stands at t seconds, being i-th to fly out.
PixelRect rect_at(const GlidePlan& plan, std::size_t k, std::size_t i, double t) {
    const GlideMove& m = plan.moves[k];
    if (t < kGatherEndS) return lerp_rect(m.from, plan.gather[k], ease(t / kGatherEndS));
    double p = std::clamp((t - kHoldS - double(i) * plan.stagger_s) / kFlyOutS, 0.0, 1.0);
    return lerp_rect(plan.gather[k], m.to, ease(p));
}

Clock::time_point frame_time(Clock::time_point start, std::uint64_t frame) {
    return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(frame) / kFramesPerS));
}

// A move being watched, and every move asked after it: the window keeps up while it stands at
// one of them. Reading where a window stands does not wait for its application.
struct Watch {
    // Where the window stood when the watched move was asked for, when that is known.
    std::optional<PixelRect> before;
    std::vector<PixelRect> asked;
};

// It has taken a move once it stands where one was asked, or somewhere else than before (a
// window may keep a size of its own); not knowing where it stood before, at an asked corner.
bool kept_up(const Watch& watch, const PixelRect& now) {
    for (const PixelRect& r : watch.asked)
        if (now == r) return true;
    if (watch.before) return now != *watch.before;
    for (const PixelRect& r : watch.asked)
        if (now.x == r.x && now.y == r.y) return true;
    return false;
}

// How closely a window is watched: its first move is looked at before the second; then, as long
// as it keeps up, every tenth move is looked at ten moves later (a window that keeps up costs
// one call a frame). One found behind is asked nothing more until it has caught up, and then
// each move is looked at before the next until it has kept up three times in a row: a busy
// application has at most twenty moves waiting for it, then one at a time.
constexpr std::size_t kCheckEvery = 10;
constexpr int kKeptUpToTrustAgain = 3;

// What the glide keeps of one window.
struct Flight {
    FrameOffset offset;  // read once: the exact placement after the glide corrects any change
    PixelRect last;      // where it was last asked to go (at first, where it stood)
    bool out = false;    // hung, gone or never there: left where it is
    int close_checks = 1;  // moves still to be looked at before the next
    std::size_t asked = 0;
    std::optional<Watch> watch;
};

}  // namespace

std::optional<GlidePlan> plan_glide(std::vector<GlideMove> moves, std::vector<FollowUp> follow_ups, bool demo,
                                    std::uint64_t generation, Desktop& desktop) {
    if (moves.empty()) return std::nullopt;
    bool all_in_place = std::all_of(moves.begin(), moves.end(),
                                    [](const GlideMove& m) { return same_placement(m.from, m.to); });
    // The first-run demonstration glides even to where the windows already are.
    if (all_in_place && !demo) return std::nullopt;
    if (!desktop.client_area_animations()) return std::nullopt;

    GlidePlan plan;
    plan.order = glide_order(moves);
    for (const GlideMove& m : moves) plan.gather.push_back(gather_rect(m));
    GlideTiming timing = glide_timing(moves.size());
    plan.stagger_s = timing.stagger_s;
    plan.total_s = timing.total_s;
    plan.moves = std::move(moves);
    plan.follow_ups = std::move(follow_ups);
    plan.generation = generation;
    return plan;
}

void run_glide(const GlidePlan& plan, Desktop& desktop, GlideClock& clock, const PostFollowUp& post) {
    const Clock::time_point start = clock.now();
    std::vector<Flight> flights(plan.moves.size());
    for (std::size_t k = 0; k < plan.moves.size(); ++k) {
        Flight& f = flights[k];
        f.last = plan.moves[k].from;
        // A hung application would never take its moves.
        auto offset = desktop.is_hung(plan.moves[k].hwnd) ? std::nullopt : desktop.frame_offset(plan.moves[k].hwnd);
        f.out = !offset;
        f.offset = offset.value_or(FrameOffset{});
    }
    std::uint64_t frame = 0;
    bool current = generation_is(plan.generation);
    while (current) {
        double t = std::chrono::duration<double>(clock.now() - start).count();
        for (std::size_t i = 0; i < plan.order.size() && current; ++i) {
            std::size_t k = plan.order[i];
            current = generation_is(plan.generation);
            Flight& f = flights[k];
            if (f.out || !current) continue;
            const WindowHandle hwnd = plan.moves[k].hwnd;
            PixelRect rect = rect_at(plan, k, i, t);
            if (rect == f.last) continue;
            std::optional<PixelRect> seen;
            if (f.watch && (f.close_checks > 0 || f.watch->asked.size() >= kCheckEvery)) {
                seen = desktop.visible_bounds_by(hwnd, f.offset);
                if (!kept_up(*f.watch, *seen)) {
                    f.close_checks = kKeptUpToTrustAgain;
                    continue;
                }
                if (f.close_checks > 0) --f.close_checks;
                f.watch.reset();
            }
            MoveAsked result = desktop.request_visible_bounds(hwnd, rect, f.offset);
            // A handle that is gone may come back as another window's: it is not moved again.
            if (result == MoveAsked::gone) f.out = true;
            if (result != MoveAsked::asked) continue;
            if (f.asked == 0) seen = f.last;  // where it stood at the start
            ++f.asked;
            if (f.watch) f.watch->asked.push_back(rect);
            else if (f.close_checks > 0 || f.asked % kCheckEvery == 0) f.watch = Watch{seen, {rect}};
            f.last = rect;
        }
        if (!current || t >= plan.total_s) break;
        // Scheduled against the start, so a late frame draws the time it is and delay never
        // piles up.
        double due = std::floor(t / (1.0 / kFramesPerS)) + 1;
        frame = std::isnan(due) ? frame + 1 : std::max<std::uint64_t>(std::uint64_t(due), frame + 1);
        clock.sleep_until(frame_time(start, frame));  // at once when that moment has passed
        current = generation_is(plan.generation);
    }
    if (!generation_is(plan.generation)) return;  // a newer apply or an undo has the windows now
    for (const FollowUp& f : plan.follow_ups) post(f);
}

}  // namespace brimlet
