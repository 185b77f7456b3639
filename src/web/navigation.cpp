#include "web/navigation.h"

namespace brimlet {

NavigationDecision decide_navigation(LinkPolicy policy, std::string_view url, std::string_view origin) {
    // Compared exactly, letter case included: "HTTP://Brimlet.localhost/" is outside.
    bool own = url.size() > origin.size() && url.starts_with(origin) && url[origin.size()] == '/';
    if (own) return {true, false};
    return {false, policy == LinkPolicy::OpenOutsideInBrowser};
}

NavigationDecision decide_new_window(LinkPolicy policy, std::string_view) {
    return {false, policy == LinkPolicy::OpenOutsideInBrowser};
}

}  // namespace brimlet
