/*
 * Checks what the web view is told in four situations: a resource request, an incoming message, a
 * context menu and a failed browser process. The request tests pass in whole URLs and compare each
 * answer with what the page server gives for the same target, so the two have to agree on status,
 * type and body. URLs outside the pages' origin have to end in an empty 403. The recovery tests
 * pass the time in as a plain number of milliseconds and keep the history in a RecoveryBudget, so
 * they need no waiting.
 */
#include <gtest/gtest.h>

#include "web/embedded_pages.h"
#include "web/page_requests.h"
#include "web/view_features.h"
#include "web/view_recovery.h"

namespace brimlet {
namespace {

// Knows a single id, so the same source gives both a found and a missing icon. The id is in its
// decoded form: "C%3A%5Cedit.exe" in a URL has to arrive here as C:\edit.exe, or the lookup finds
// nothing.
IconSource one_icon() {
    return [](const std::string& id) -> std::optional<std::vector<std::uint8_t>> {
        if (id == "C:\\edit.exe") return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'};
        return std::nullopt;
    };
}

// The list mixes pages, a query, the bare root, a known icon, an unknown icon and an unknown path,
// so both found and missing targets go through the comparison.
TEST(PageRequests, TheOwnOriginIsAnsweredByThePageServerWithItsStatusWords) {
    for (const char* url : {"http://brimlet.localhost/index.html", "http://brimlet.localhost/toast.html?x=1",
                            "http://brimlet.localhost/", "http://brimlet.localhost/icon/C%3A%5Cedit.exe",
                            "http://brimlet.localhost/icon/C%3A%5Cother.exe", "http://brimlet.localhost/none"}) {
        const RequestAnswer answer = answer_page_request(url, one_icon());
        // The target is dereferenced unchecked, so a URL added to this list must lie on the pages'
        // host; for others page_target_of gives no value.
        const PageResponse served = serve_page_request(*page_target_of(url), one_icon());
        EXPECT_EQ(answer.response.status, served.status) << url;
        EXPECT_EQ(answer.response.content_type, served.content_type) << url;
        EXPECT_EQ(answer.response.body(), served.body()) << url;
        EXPECT_EQ(answer.reason, status_reason(served.status)) << url;
    }
    // Checked against fixed words because the loop above only compares the reason with this same
    // function.
    EXPECT_EQ(status_reason(200), "OK");
    EXPECT_EQ(status_reason(404), "Not Found");
    EXPECT_EQ(status_reason(403), "Forbidden");
    EXPECT_EQ(status_reason(500), "Internal Server Error");
    // The documents are served from where they lie, byte for byte.
    EXPECT_EQ(answer_page_request("http://brimlet.localhost/index.html", {}).response.body(), main_page_document());
    // The escape ends after 89 because P is not a hex digit, so the literal is the same four bytes
    // that one_icon returns.
    EXPECT_EQ(answer_page_request("http://brimlet.localhost/icon/C%3A%5Cedit.exe", one_icon()).response.body(),
              "\x89PNG");
}

// The near misses each differ from the origin in one part, so a loose prefix or suffix match on
// the host would let one of them through.
TEST(PageRequests, AnythingElseGetsAnEmpty403WithoutHeaders) {
    // Another scheme, port, host or a user name: not the pages' origin, and never the network.
    for (const char* url : {"https://brimlet.localhost/index.html", "http://brimlet.localhost:8080/index.html",
                            "http://sub.brimlet.localhost/x", "http://user@brimlet.localhost/x",
                            "http://brimlet.localhost.example/x", "http://127.0.0.1/index.html", "data:text/html,hi",
                            ""}) {
        RequestAnswer answer = answer_page_request(url, one_icon());
        EXPECT_EQ(answer.response.status, 403) << url;
        // Unlike the page server's own 404, which names a type, a refusal carries none.
        EXPECT_EQ(answer.response.content_type, "") << url;
        EXPECT_TRUE(answer.response.body().empty()) << url;
        EXPECT_EQ(answer.reason, "Forbidden") << url;
    }
}

TEST(PageRequests, AnAnswerThatCannotBeMadeIsAnEmpty500) {
    RequestAnswer answer = failed_request_answer();
    EXPECT_EQ(answer.response.status, 500);
    EXPECT_EQ(answer.response.content_type, "");
    EXPECT_TRUE(answer.response.body().empty());
    EXPECT_EQ(answer.reason, "Internal Server Error");
}

TEST(PageRequests, MessagesAreTakenOnlyFromThePagesOwnOrigin) {
    for (const char* own : {"http://brimlet.localhost/index.html", "http://brimlet.localhost/toast.html",
                            "http://brimlet.localhost/"}) {
        EXPECT_TRUE(is_own_page_source(own)) << own;
    }
    for (const char* other : {"http://brimlet.localhost", "https://brimlet.localhost/index.html",
                              "http://brimlet.localhost:1/index.html", "http://evil.brimlet.localhost/index.html",
                              "http://brimlet.localhost.example/", "about:blank", ""}) {
        EXPECT_FALSE(is_own_page_source(other)) << other;
    }
}

TEST(ViewFeatures, TheContextMenuKeepsOnlyTheEditingCommands) {
    for (const char* kept : {"cut", "copy", "paste", "pasteAndMatchStyle", "selectAll", "undo", "redo"}) {
        EXPECT_TRUE(keeps_context_menu_item(kept)) << kept;
    }
    // "Copy" and the empty name show that names are compared whole and with their case, and that
    // an unknown command is dropped rather than kept.
    for (const char* dropped : {"reload", "back", "forward", "saveAs", "print", "inspectElement", "emoji",
                                "copyLinkLocation", "openLinkInNewWindow", "saveImageAs", "share", "other", "Copy", ""}) {
        EXPECT_FALSE(keeps_context_menu_item(dropped)) << dropped;
    }
}

TEST(ViewRecovery, EachKindOfFailureHasItsRecovery) {
    struct Case {
        ProcessFailure failure;
        Recovery recovery;
    };
    // The value 42 matches none of the kinds listed above it and has to fall through to no
    // recovery.
    const Case cases[] = {
        {ProcessFailure::BrowserExited, Recovery::Remake},
        {ProcessFailure::RendererExited, Recovery::ReloadPage},
        {ProcessFailure::RendererUnresponsive, Recovery::ReloadPage},
        {ProcessFailure::FrameRendererExited, Recovery::None},
        {ProcessFailure::UtilityExited, Recovery::None},
        {ProcessFailure::GpuExited, Recovery::None},
        {ProcessFailure::UnknownExited, Recovery::None},
        {static_cast<ProcessFailure>(42), Recovery::None},
    };
    for (const Case& c : cases) {
        // Recoveries count against a limit, so each case starts with a new budget. The table
        // already holds three that count, as many as a minute allows; with a shared budget one
        // more would come back as GiveUp.
        RecoveryBudget budget;
        EXPECT_EQ(budget.decide(c.failure, 1000), c.recovery) << static_cast<int>(c.failure);
    }
}

// Reloads and remakes draw on one allowance of three within 60,000 ms. Those at 0, 10,000 and
// 59,999 use it up, so the next request at 59,999 is refused.
TEST(ViewRecovery, GivesUpOnTheFourthRecoveryWithinAMinuteNotAfterIt) {
    RecoveryBudget budget;
    EXPECT_EQ(budget.decide(ProcessFailure::RendererExited, 0), Recovery::ReloadPage);
    EXPECT_EQ(budget.decide(ProcessFailure::BrowserExited, 10'000), Recovery::Remake);
    // Failures the runtime recovers from itself do not count.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(budget.decide(ProcessFailure::GpuExited, 20'000), Recovery::None);
    EXPECT_EQ(budget.decide(ProcessFailure::RendererExited, 59'999), Recovery::ReloadPage);
    EXPECT_EQ(budget.decide(ProcessFailure::RendererExited, 59'999), Recovery::GiveUp);
    // A minute after the first, that one no longer counts.
    EXPECT_EQ(budget.decide(ProcessFailure::RendererExited, 60'000), Recovery::ReloadPage);
    // At 60,000 the recovery made at 0 had just dropped out, which left room for one more. Now
    // 10,000, 59,999 and 60,000 fill the allowance again. The refusal at 59,999 was not counted
    // itself, or the reload at 60,000 would have been refused too.
    EXPECT_EQ(budget.decide(ProcessFailure::RendererExited, 60'001), Recovery::GiveUp);
}

}  // namespace
}  // namespace brimlet
