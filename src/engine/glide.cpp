#include "engine/glide.h"

#include <algorithm>
#include <cmath>
#include <map>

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

// An application's thread carries out the moves of all its windows one after another, in the
// order asked, each a few milliseconds (it lays the window out and paints its frame). When a
// frame asks more of it than it can take in a frame, the last of its windows land a frame late
// and every move behind them later still; so its windows take turns instead: it is asked only as
// many moves a frame as it was seen to take in one, and each move it is asked still draws the
// rectangle for the time it is due.
//
// A thread is looked at through the window it was asked to move last: once that window stands
// where it was asked, every move asked of the thread before it has been taken too. A thread not
// yet trusted is looked at before every frame it is asked anything in: its first three frames'
// moves each before the next frame's (the first frames show how fast it is under the load of
// the moment), and one found behind is asked nothing until it has caught up, then each frame's
// moves are looked at before the next until it has taken them within their frame ten times in a
// row (so a busy window never has more than one move waiting). A trusted thread is looked at
// once it has twenty moves not seen taken, or one of its windows ten: a thread that turns slow is
// found within a few frames, and one that keeps up costs little more than one call a move.
constexpr std::size_t kTrustedUnseen = 10;
constexpr std::size_t kTrustedUnseenOfThread = 20;
constexpr int kKeptUpToTrust = 3;
constexpr int kKeptUpToTrustAgain = 10;
constexpr std::size_t kNone = std::size_t(-1);

// What the glide keeps of one window.
struct Flight {
    FrameOffset offset;  // read once: the exact placement after the glide corrects any change
    PixelRect last;      // where it was last asked to go (at first, where it stood)
    PixelRect seen;      // where it stood when the first of `unseen` was asked
    std::vector<PixelRect> unseen;  // moves asked since it was last seen to have taken them all
    bool out = false;    // hung, gone or never there: left where it is
    std::size_t queue = 0;
    std::uint64_t asked_in = 0;  // the frame its last move was asked in
    bool turn = false;           // is asked its move in this frame
};

// The windows one thread takes the moves of.
struct Queue {
    std::vector<std::size_t> windows;  // by fly-out position
    std::size_t newest = kNone;        // the window asked last
    std::size_t per_frame = 0;         // moves it is asked in one frame
    std::size_t batch = 0;             // moves it was asked in its latest frame
    std::uint64_t batch_in = 0;        // that frame
    bool trusted = false;
    int to_trust = kKeptUpToTrust;     // frames still to be seen taken in time before it is trusted
    bool looked = false;               // in this frame: decided whether it may be asked
    bool may = false;
};

bool waiting(const Queue& q, const std::vector<Flight>& flights) {
    return q.newest != kNone && !flights[q.newest].unseen.empty();
}

bool look_due(const Queue& q, const std::vector<Flight>& flights) {
    if (!waiting(q, flights)) return false;
    if (!q.trusted) return true;
    std::size_t of_thread = 0;
    for (std::size_t k : q.windows) {
        if (flights[k].unseen.size() >= kTrustedUnseen) return true;
        of_thread += flights[k].unseen.size();
    }
    return of_thread >= kTrustedUnseenOfThread;
}

// Whether the thread may be asked this frame's moves, looking where its newest window stands if
// that is due.
bool may_ask(Queue& q, std::vector<Flight>& flights, Desktop& desktop, const GlidePlan& plan, std::uint64_t frame) {
    if (!look_due(q, flights)) return true;
    Flight& w = flights[q.newest];
    const PixelRect now = desktop.visible_bounds_by(plan.moves[q.newest].hwnd, w.offset);
    const std::size_t taken = taken_of(w.unseen, w.seen, now);
    if (taken == w.unseen.size()) {
        for (std::size_t k : q.windows) {
            Flight& f = flights[k];
            if (!f.unseen.empty()) f.seen = f.unseen.back();
            f.unseen.clear();
        }
        // Its last frame's moves all taken before this frame: in time. Caught up after a wait
        // counts for nothing.
        if (!q.trusted && q.batch_in + 1 == frame) q.trusted = --q.to_trust <= 0;
        return true;
    }
    if (taken > 0) w.seen = now;
    w.unseen.erase(w.unseen.begin(), w.unseen.begin() + std::ptrdiff_t(taken));
    // Behind: two thirds of its last frame's moves a frame from now on (a thread that only just
    // missed the frame would miss it again now and then), and none until it has caught up.
    if (q.trusted || q.batch_in + 1 == frame)
        q.per_frame = std::max<std::size_t>(1, std::min(q.per_frame, q.batch) * 2 / 3);
    q.trusted = false;
    q.to_trust = kKeptUpToTrustAgain;
    return false;
}

// Which windows of each thread are asked their moves this frame: all that moved, or, of a
// thread asked fewer a frame, those asked least lately (the last frame asks every window, so
// that each ends where it belongs).
void choose_turns(std::vector<Queue>& queues, std::vector<Flight>& flights, const std::vector<PixelRect>& rects,
                  bool last_frame) {
    std::vector<std::size_t> moving;
    for (Queue& q : queues) {
        q.looked = false;
        moving.clear();
        for (std::size_t k : q.windows) {
            flights[k].turn = false;
            if (!flights[k].out && rects[k] != flights[k].last) moving.push_back(k);
        }
        if (!last_frame && moving.size() > q.per_frame) {
            std::stable_sort(moving.begin(), moving.end(),
                             [&](std::size_t a, std::size_t b) { return flights[a].asked_in < flights[b].asked_in; });
            moving.resize(q.per_frame);
        }
        for (std::size_t k : moving) flights[k].turn = true;
    }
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
    const std::size_t n = plan.moves.size();
    std::vector<Flight> flights(n);
    std::vector<Queue> queues;
    std::map<std::uint32_t, std::size_t> queue_of_thread;
    for (std::size_t i = 0; i < plan.order.size(); ++i) {
        const std::size_t k = plan.order[i];
        Flight& f = flights[k];
        const WindowHandle hwnd = plan.moves[k].hwnd;
        f.last = f.seen = plan.moves[k].from;
        // A hung application would never take its moves.
        auto offset = desktop.is_hung(hwnd) ? std::nullopt : desktop.frame_offset(hwnd);
        f.out = !offset;
        f.offset = offset.value_or(FrameOffset{});
        // A window whose thread is not known is a queue of its own.
        const std::uint32_t thread = f.out ? 0 : desktop.window_thread(hwnd);
        auto known = thread ? queue_of_thread.find(thread) : queue_of_thread.end();
        if (known == queue_of_thread.end()) {
            queues.emplace_back();
            if (thread) known = queue_of_thread.emplace(thread, queues.size() - 1).first;
        }
        f.queue = known == queue_of_thread.end() ? queues.size() - 1 : known->second;
        queues[f.queue].windows.push_back(k);
    }
    for (Queue& q : queues) q.per_frame = q.windows.size();
    std::vector<PixelRect> rects(n);
    std::uint64_t frame = 0;  // the pacing's frame number
    std::uint64_t drawn = 0;  // frames drawn so far
    bool current = generation_is(plan.generation);
    while (current) {
        double t = std::chrono::duration<double>(clock.now() - start).count();
        ++drawn;
        for (std::size_t i = 0; i < plan.order.size(); ++i) rects[plan.order[i]] = rect_at(plan, plan.order[i], i, t);
        choose_turns(queues, flights, rects, t >= plan.total_s);
        for (std::size_t i = 0; i < plan.order.size() && current; ++i) {
            std::size_t k = plan.order[i];
            current = generation_is(plan.generation);
            Flight& f = flights[k];
            if (!f.turn || !current) continue;
            Queue& q = queues[f.queue];
            if (!q.looked) {
                q.looked = true;
                q.may = may_ask(q, flights, desktop, plan, drawn);
                if (q.may) q.batch = 0;
            }
            if (!q.may) continue;
            const WindowHandle hwnd = plan.moves[k].hwnd;
            MoveAsked result = desktop.request_visible_bounds(hwnd, rects[k], f.offset);
            // A handle that is gone may come back as another window's: it is not moved again.
            if (result == MoveAsked::gone) f.out = true;
            if (result != MoveAsked::asked) continue;
            f.unseen.push_back(rects[k]);
            f.last = rects[k];
            f.asked_in = drawn;
            q.newest = k;
            ++q.batch;
            q.batch_in = drawn;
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
