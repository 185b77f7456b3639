#pragma once
// What engine operations and handlers return: an ordered list the dispatcher carries out.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/follow_up.h"

namespace brimlet {

enum class NoticeKind { Info, Warn, Applied };

const char* notice_kind_name(NoticeKind kind);

struct Notify {
    std::string text;  // a line feed separates the title from detail lines
    NoticeKind kind = NoticeKind::Info;
    friend bool operator==(const Notify&, const Notify&) = default;
};

struct Arranged {
    std::string layout_name;
    std::vector<std::string> apps;  // executable paths arranged or started
    std::string reason;
    std::size_t window_count = 0;
    friend bool operator==(const Arranged&, const Arranged&) = default;
};

struct ArrangedAfterLaunch {
    std::string layout_name;
    std::vector<std::string> failed_apps;  // display names
    friend bool operator==(const ArrangedAfterLaunch&, const ArrangedAfterLaunch&) = default;
};

struct Refresh {
    friend bool operator==(const Refresh&, const Refresh&) = default;
};

struct Schedule {
    FollowUp follow_up;
    std::uint64_t delay_ms = 0;
    friend bool operator==(const Schedule&, const Schedule&) = default;
};

// Windows of one application to animate towards their targets; the follow-up (a PlacementPass)
// is delivered when the glide ends, or at once when nothing glides.
struct Glide {
    FollowUp follow_up;
    std::vector<GlideMove> moves;
    bool demo = false;
    friend bool operator==(const Glide&, const Glide&) = default;
};

using Effect = std::variant<Notify, Arranged, ArrangedAfterLaunch, Refresh, Schedule, Glide>;
using Effects = std::vector<Effect>;

}  // namespace brimlet
