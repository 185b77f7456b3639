// The stand-in loader decides which requests reach the host by WebView2's documented rule; the
// host-path tests are only as good as this rule.
#include <gtest/gtest.h>

#include "webview2_standin/uri_filter.h"

namespace standin {
namespace {

TEST(StandinRequestFilter, MatchesAGlobOverTheNormalisedUri) {
    struct Case { const char* pattern; const char* uri; bool raised; };
    const Case cases[] = {
        {"http://brimlet.localhost/*", "http://brimlet.localhost/index.html", true},
        {"http://brimlet.localhost/*", "http://brimlet.localhost", true},
        {"http://brimlet.localhost/*", "HTTP://Brimlet.LocalHost:80/icon/x#part", true},
        {"http://brimlet.localhost/*", "https://brimlet.localhost/index.html", false},
        {"http://brimlet.localhost/*", "http://brimlet.localhost:8080/index.html", false},
        {"http://brimlet.localhost/*", "http://sub.brimlet.localhost/x", false},
        {"http://brimlet.localhost/*", "http://user@brimlet.localhost/x", false},
        {"*", "data:text/html,x", true},
        {"http://a/?", "http://a/b", true},
        {"http://a/?", "http://a/bc", false},
        {"http://a/\\*", "http://a/*", true},
        {"http://a/\\*", "http://a/b", false},
        {"http://a/*.png", "http://a/x/y.png", true},
        {"http://a/*.png", "http://a/x.pngx", false},
        {"http://a/x", "http://a/X", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(glob_matches(c.pattern, normalised_uri(c.uri)), c.raised) << c.pattern << " " << c.uri;
}

// A port is dropped only when it is the default of its own scheme: 443 goes from https but stays
// on http. An empty path becomes "/" even in front of a query, and the fragment goes from data
// URIs too.
TEST(StandinRequestFilter, NormalisesSchemeHostPortPathAndFragmentButKeepsUserInfo) {
    struct Case { const char* uri; const char* normal; };
    const Case cases[] = {
        {"HTTP://Brimlet.LocalHost", "http://brimlet.localhost/"},
        {"https://x:443/p?q#f", "https://x/p?q"},
        {"http://x:443/p", "http://x:443/p"},
        {"http://User@Host:8080?x", "http://User@host:8080/?x"},
        {"http://[::1]:80/", "http://[::1]/"},
        {"data:text/plain,a#b", "data:text/plain,a"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalised_uri(c.uri), c.normal) << c.uri;
}

}  // namespace
}  // namespace standin
