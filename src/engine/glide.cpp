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

// How many of the moves asked since a window was last seen (in order) it has taken, judged by
// where it stands now. A window may keep a size of its own, so its corner also counts; one that
// stands somewhere none was asked has gone its own way, and the placement pass after the glide
// puts it right. Reading where a window stands does not wait for its application.
std::size_t taken_of(const std::vector<PixelRect>& asked, const PixelRect& seen, const PixelRect& now) {
    for (std::size_t i = asked.size(); i-- > 0;)
        if (now == asked[i]) return i + 1;
    if (now == seen) return 0;
    for (std::size_t i = asked.size(); i-- > 0;)
        if (now.x == asked[i].x && now.y == asked[i].y) return i + 1;
    return asked.size();
}

// A busy application takes each move late, and every move asked meanwhile queues up behind it.
// A window not yet trusted is asked its next move only once it has taken the last one: its
// first move is looked at before the second, and one found behind is asked nothing until it has
// caught up, then each move is looked at before the next until it has kept up ten times in a
// row. A trusted window is looked at once it has ten moves not seen taken (a window that keeps
// up costs one call a frame); all but the last one taken, it stays trusted.
constexpr std::size_t kTrustedUnseen = 10;
constexpr int kKeptUpToTrustAgain = 10;

// What the glide keeps of one window.
struct Flight {
    FrameOffset offset;  // read once: the exact placement after the glide corrects any change
    PixelRect last;      // where it was last asked to go (at first, where it stood)
    PixelRect seen;      // where it stood when the first of `unseen` was asked
    std::vector<PixelRect> unseen;  // moves asked since it was last seen to have taken them all
    bool out = false;    // hung, gone or never there: left where it is
    bool trusted = false;
    int to_trust = 1;    // moves still to be seen taken, one by one, before it is trusted
};

// Whether the window may be asked its next move now, looking where it stands if that is due.
bool may_ask(Flight& f, Desktop& desktop, WindowHandle hwnd) {
    if (f.unseen.empty() || (f.trusted && f.unseen.size() < kTrustedUnseen)) return true;
    const PixelRect now = desktop.visible_bounds_by(hwnd, f.offset);
    const std::size_t taken = taken_of(f.unseen, f.seen, now);
    if (taken > 0) f.seen = now;
    f.unseen.erase(f.unseen.begin(), f.unseen.begin() + std::ptrdiff_t(taken));
    if (f.unseen.empty()) {
        if (!f.trusted && --f.to_trust <= 0) f.trusted = true;
        return true;
    }
    if (f.trusted && f.unseen.size() == 1) return true;  // the last, asked a frame ago, on its way
    f.trusted = false;
    f.to_trust = kKeptUpToTrustAgain;
    return false;
}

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
        f.last = f.seen = plan.moves[k].from;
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
            if (!may_ask(f, desktop, hwnd)) continue;
            MoveAsked result = desktop.request_visible_bounds(hwnd, rect, f.offset);
            // A handle that is gone may come back as another window's: it is not moved again.
            if (result == MoveAsked::gone) f.out = true;
            if (result != MoveAsked::asked) continue;
            f.unseen.push_back(rect);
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
