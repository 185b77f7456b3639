/*
 * Gives each notice kind its lowercase name; a value outside the enum yields "info".
 */
#include "engine/effect.h"

namespace brimlet {

const char* notice_kind_name(NoticeKind kind) {
    switch (kind) {
        case NoticeKind::Warn: return "warn";
        case NoticeKind::Applied: return "applied";
        case NoticeKind::Info: break;
    }
    return "info";
}

}  // namespace brimlet
