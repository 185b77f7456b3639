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

struct InFlight {
    PixelRect before;  // where the window stood when the move was asked for
    PixelRect asked;
};

// Reading where a window stands does not wait for its application. It has carried the move out
// once it stands somewhere else (a window may keep a size of its own) or where it was asked to.
bool taken(const InFlight& move, const PixelRect& now) { return now != move.before || now == move.asked; }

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
    std::vector<PixelRect> last;
    // A hung application would never take its moves; it is left where it is.
    std::vector<bool> skipped;
    // The last move asked of each window that it has not carried out yet: a busy application
    // takes them one at a time, and more would only queue up behind it.
    std::vector<std::optional<InFlight>> in_flight(plan.moves.size());
    for (const GlideMove& m : plan.moves) {
        last.push_back(m.from);
        skipped.push_back(desktop.is_hung(m.hwnd));
    }
    std::uint64_t frame = 0;
    bool current = generation_is(plan.generation);
    while (current) {
        double t = std::chrono::duration<double>(clock.now() - start).count();
        for (std::size_t i = 0; i < plan.order.size() && current; ++i) {
            std::size_t k = plan.order[i];
            current = generation_is(plan.generation);
            if (skipped[k] || !current) continue;
            const WindowHandle hwnd = plan.moves[k].hwnd;
            PixelRect rect = rect_at(plan, k, i, t);
            if (rect == last[k] || !desktop.is_window(hwnd)) continue;
            if (in_flight[k] && !taken(*in_flight[k], desktop.visible_bounds(hwnd))) continue;
            in_flight[k] = InFlight{desktop.visible_bounds(hwnd), rect};
            desktop.request_visible_bounds(hwnd, rect);
            last[k] = rect;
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
