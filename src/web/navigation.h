#pragma once
// Which navigations a page view lets through: every page stays on its own host.
#include <string_view>

#include "web/page_address.h"

namespace brimlet {

enum class LinkPolicy {
    OpenOutsideInBrowser,  // the main view: outside links go to the default browser
    BlockOutside,          // the toast view: outside links do nothing
};

struct NavigationDecision {
    bool allow = false;            // the view itself goes there
    bool open_in_browser = false;  // hand the address to open_url
    friend bool operator==(const NavigationDecision&, const NavigationDecision&) = default;
};

// `origin` is the pages' host as the view sees it, without the final "/".
NavigationDecision decide_navigation(LinkPolicy policy, std::string_view url,
                                     std::string_view origin = kPageOrigin);

// A link with a target or window.open: no view ever opens a window of its own.
NavigationDecision decide_new_window(LinkPolicy policy, std::string_view url);

}  // namespace brimlet
