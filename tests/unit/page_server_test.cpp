/*
 * Checks the way from a URL to the bytes served: the host is stripped to leave a target, and the
 * target is routed to a page, to the icon lookup or to a 404. A recording icon source stands in
 * for the real lookup, so the tests see both the response and the exact id that was asked for. The
 * navigation tests cover the separate decision whether a view may load an address itself or has to
 * hand it on or block it.
 */
#include <gtest/gtest.h>

#include "web/embedded_pages.h"
#include "web/navigation.h"
#include "web/page_address.h"
#include "web/page_server.h"
#include "web/toast.h"

namespace brimlet {
namespace {

// Answers every id with its own bytes, except "none" (no icon) and "empty" (an empty PNG), and
// remembers what it was asked for.
struct RecordingIcons {
    // Ids in the order they were asked for, already decoded by the page server.
    std::vector<std::string> asked;
    IconSource source() {
        // The function holds a pointer to this object, so the object must stay alive and in place
        // for as long as the source is in use.
        return [this](const std::string& id) -> std::optional<std::vector<std::uint8_t>> {
            asked.push_back(id);
            if (id == "none") return std::nullopt;
            // A present but empty vector is not the same as no value; the server has to turn both
            // into a 404.
            if (id == "empty") return std::vector<std::uint8_t>{};
            std::string png = "png:" + id;
            return std::vector<std::uint8_t>(png.begin(), png.end());
        };
    }
};

// An empty target and one that is only a query count as the root. Paths otherwise match exactly:
// another case, a trailing slash or a missing last letter gives a 404, and "/icon" without its
// second slash is not an icon request.
TEST(PageServer, RoutesInOrderIgnoringTheQuery) {
    struct Case { const char* target; int status; std::string_view type; std::string_view body; };
    const Case cases[] = {
        {"/", 200, "text/html; charset=utf-8", main_page_document()},
        {"", 200, "text/html; charset=utf-8", main_page_document()},
        {"/?x=1", 200, "text/html; charset=utf-8", main_page_document()},
        {"?x=1", 200, "text/html; charset=utf-8", main_page_document()},
        {"/index.html", 200, "text/html; charset=utf-8", main_page_document()},
        {"/index.html?x=1&y", 200, "text/html; charset=utf-8", main_page_document()},
        {"/toast.html", 200, "text/html; charset=utf-8", toast_page_document()},
        {"/Index.html", 404, "text/plain", ""},
        {"/index.html/", 404, "text/plain", ""},
        {"//", 404, "text/plain", ""},
        {"/icon", 404, "text/plain", ""},
        {"/ICON/x", 404, "text/plain", ""},
        {"/toast.htm", 404, "text/plain", ""},
    };
    RecordingIcons icons;
    for (const Case& c : cases) {
        PageResponse r = serve_page_request(c.target, icons.source());
        EXPECT_EQ(r.status, c.status) << c.target;
        EXPECT_EQ(r.content_type, c.type) << c.target;
        EXPECT_EQ(r.body(), c.body) << c.target;
    }
    // None of the targets above is an icon request, so the lookup must not have been touched, not
    // even for the 404s.
    EXPECT_TRUE(icons.asked.empty());
    // If the two documents were equal, the table could not tell whether the right one was served.
    EXPECT_NE(main_page_document(), toast_page_document());
    EXPECT_NE(main_page_document().find("<html"), std::string_view::npos);
}

// Decoding never fails. A percent sign without two hex digits after it stays as it is, and bytes
// that are not valid UTF-8 become U+FFFD.
TEST(PageServer, IconIdsArePercentDecodedAndReadAsUtf8) {
    struct Case { const char* target; std::string id; };
    // In "%%41" the first percent sign is followed by "%4", which is no hex pair, so it stays, and
    // "%41" then becomes A. A plus sign is not turned into a space. Some expected strings are
    // split in two because a hex escape would otherwise swallow the letters b and e that follow
    // it.
    const Case cases[] = {
        {"/icon/D%3A%5CTools%5Cedit.exe", "D:\\Tools\\edit.exe"},
        {"/icon/d%3a%5ctools", "d:\\tools"},  // either case of hex digit
        {"/icon/a%2", "a%2"},
        {"/icon/%zz", "%zz"},
        {"/icon/%", "%"},
        {"/icon/%4", "%4"},
        {"/icon/%%41", "%A"},
        {"/icon/", ""},
        {"/icon/app.brimlet.Brimlet?size=2", "app.brimlet.Brimlet"},
        {"/icon/C%3A%5C%C3%9Cber.exe", "C:\\\xC3\x9C" "ber.exe"},
        {"/icon/a%FFb", "a\xEF\xBF\xBD" "b"},       // a stray byte
        {"/icon/%C3", "\xEF\xBF\xBD"},              // a truncated sequence
        {"/icon/%ED%B0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // an encoded surrogate, byte by byte
        {"/icon/a+b%20c", "a+b c"},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so that a size of one means exactly one lookup for this
        // request.
        RecordingIcons icons;
        PageResponse r = serve_page_request(c.target, icons.source());
        ASSERT_EQ(icons.asked.size(), 1u) << c.target;
        EXPECT_EQ(icons.asked[0], c.id) << c.target;
        EXPECT_EQ(r.status, 200) << c.target;
        EXPECT_EQ(r.content_type, "image/png");
        // The body repeats the id, which shows that the bytes from the lookup are passed on
        // unchanged.
        EXPECT_EQ(r.body(), "png:" + c.id) << c.target;
    }
}

// The type tells this 404 from the one for an unknown path, which is text/plain.
TEST(PageServer, AMissingOrEmptyIconIsA404WithThePngType) {
    RecordingIcons icons;
    for (const char* target : {"/icon/none", "/icon/empty"}) {
        PageResponse r = serve_page_request(target, icons.source());
        EXPECT_EQ(r.status, 404) << target;
        EXPECT_EQ(r.content_type, "image/png") << target;
        EXPECT_EQ(r.body(), "") << target;
    }
}

// The target is whatever follows the host, query included. An empty target is still a value, and
// the server answers it with the main page; only an address on another host, port or scheme has
// none.
TEST(PageServer, OnlyAddressesOnThePagesHostHaveATarget) {
    struct Case { const char* url; std::optional<std::string_view> target; };
    const Case cases[] = {
        {"http://brimlet.localhost/index.html?x=1", "/index.html?x=1"},
        {"http://brimlet.localhost/", "/"},
        {"http://brimlet.localhost", ""},
        {"http://brimlet.localhost?x", "?x"},
        {"http://brimlet.localhost.evil/", std::nullopt},
        {"http://brimlet.localhost:81/", std::nullopt},
        {"https://brimlet.localhost/", std::nullopt},
        {"http://other/", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(page_target_of(c.url), c.target) << c.url;
}

TEST(PageServer, TheToastsIconAddressesReachTheIconLookupUnchanged) {
    RecordingIcons icons;
    // Holds a backslash, a space, two-byte characters and a literal percent sign, so the address
    // has to escape them in a way that the server's decoding undoes exactly.
    const std::string id = "D:\\T\xC3\xB6\xC3\xB6ls\\100% sure.exe";
    serve_page_request(icon_address(id), icons.source());
    ASSERT_EQ(icons.asked.size(), 1u);
    EXPECT_EQ(icons.asked[0], id);
}

// The first flag of a decision is set only when a view loads one of its own pages in place. A new
// window never sets it, even for an own page. The second flag depends on the policy: what is not
// loaded in place sets it under OpenOutsideInBrowser and leaves it clear under BlockOutside.
TEST(Navigation, EveryViewStaysOnThePagesOwnHost) {
    using P = LinkPolicy;
    struct Case { P policy; const char* url; NavigationDecision page; NavigationDecision new_window; };
    // The match is literal and includes the slash after the host, so a scheme or host in other
    // letters, or the bare host without its slash, counts as outside.
    const Case cases[] = {
        {P::OpenOutsideInBrowser, "http://brimlet.localhost/index.html", {true, false}, {false, true}},
        {P::OpenOutsideInBrowser, "http://brimlet.localhost/", {true, false}, {false, true}},
        {P::OpenOutsideInBrowser, "https://example.com/", {false, true}, {false, true}},
        {P::OpenOutsideInBrowser, "http://brimlet.localhost", {false, true}, {false, true}},
        {P::OpenOutsideInBrowser, "HTTP://brimlet.localhost/", {false, true}, {false, true}},
        {P::OpenOutsideInBrowser, "http://Brimlet.localhost/", {false, true}, {false, true}},
        {P::OpenOutsideInBrowser, "http://brimlet.localhost.example.com/", {false, true}, {false, true}},
        {P::OpenOutsideInBrowser, "file:///C:/x", {false, true}, {false, true}},
        {P::BlockOutside, "http://brimlet.localhost/toast.html", {true, false}, {false, false}},
        {P::BlockOutside, "https://example.com/", {false, false}, {false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decide_navigation(c.policy, c.url), c.page) << c.url;
        EXPECT_EQ(decide_new_window(c.policy, c.url), c.new_window) << c.url;
    }
    // The bridge's pages live on a host with a port.
    const std::string_view bridge = "http://brimlet.localhost:5123";
    EXPECT_EQ(decide_navigation(P::OpenOutsideInBrowser, "http://brimlet.localhost:5123/", bridge),
              (NavigationDecision{true, false}));
    // Port 51234 begins with 5123, so comparing the prefix without the slash after it would
    // wrongly accept this address.
    EXPECT_EQ(decide_navigation(P::OpenOutsideInBrowser, "http://brimlet.localhost:51234/", bridge),
              (NavigationDecision{false, true}));
    // The host passed in replaces the default one; it is not accepted in addition to it.
    EXPECT_EQ(decide_navigation(P::OpenOutsideInBrowser, "http://brimlet.localhost/", bridge),
              (NavigationDecision{false, true}));
}

}  // namespace
}  // namespace brimlet
