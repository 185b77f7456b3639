// What an update request may follow and how long it may take: the address rule on every
// redirect, and an end for servers that trickle.
#include <gtest/gtest.h>

#include "support/fake_updates.h"
#include "support/fake_files.h"
#include "support/test_signing.h"
#include "system/http_client.h"
#include "system/update_feed.h"
#include "system/update_work.h"

namespace brimlet {
namespace {

TEST(RedirectTarget, ResolvesTheLocationAndFollowsOnlyWhereTheRuleAllows) {
    struct Case { const char* from; const char* location; std::optional<std::string> target; };
    const Case cases[] = {
        {"https://e.com/u/feed.json?t=1", "https://cdn.e.com/f", "https://cdn.e.com/f"},
        {"https://e.com/u/feed.json?t=1", "//cdn.e.com/f", "https://cdn.e.com/f"},
        {"https://e.com/u/feed.json?t=1", "/v2/feed.json", "https://e.com/v2/feed.json"},
        {"https://e.com/u/feed.json?t=1", "v2.json", "https://e.com/u/v2.json"},
        {"https://e.com", "a", "https://e.com/a"},
        {"http://127.0.0.1:8080/feed", "/x", "http://127.0.0.1:8080/x"},
        {"http://127.0.0.1:8080/feed", "http://localhost:9/x", "http://localhost:9/x"},
        // Plain http only on this machine, and never down from https.
        {"http://127.0.0.1:8080/feed", "http://updates.e.com/feed", std::nullopt},
        {"http://127.0.0.1:8080/feed", "//updates.e.com/feed", std::nullopt},
        {"http://127.0.0.1:8080/feed", "http://127.1:8080/feed", std::nullopt},
        {"https://localhost/feed", "http://localhost/feed", std::nullopt},
        {"http://127.0.0.1/feed", "http://user@127.0.0.1@e.com/", std::nullopt},
        {"http://127.0.0.1/feed", "ftp://127.0.0.1/feed", std::nullopt},
        {"http://127.0.0.1/feed", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.location);
        EXPECT_EQ(redirect_target(c.from, c.location, is_allowed_update_address), c.target);
    }
}

TEST(TransferLimits, ARequestEndsAtItsDeadlineOrWhenItStaysBelowTheMinimumRate) {
    // In order: the deadline in milliseconds, the minimum average in bytes a second, and the grace
    // in milliseconds before that average counts.
    const TransferLimits limits{60'000, 1000, 10'000};
    struct Case { std::uint64_t elapsed_ms, bytes; bool overdue; };
    // The average runs over the whole elapsed time, so at 10,000 ms a transfer needs 10 × 1,000 =
    // 10,000 bytes, and 9,999 is one too few. Both time limits take effect on the exact
    // millisecond.
    const Case cases[] = {
        {0, 0, false},
        {9'999, 0, false},          // slow starts are allowed their grace
        {10'000, 9'999, true},      // then an average below 1,000 bytes a second ends it
        {10'000, 10'000, false},
        {59'999, 1'000'000, false},
        {60'000, 1'000'000, true},  // however fast, the deadline holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed_ms);
        EXPECT_EQ(transfer_overdue(limits, c.elapsed_ms, c.bytes), c.overdue);
    }
}

TEST(UpdateRequests, AFeedOrFileRedirectedToADisallowedAddressFailsAndNothingIsFetchedThere) {
    const std::string feed = R"({"version": "1.5", "url": "http://127.0.0.1:1/Brimlet.exe", "signature": "x"})";
    {
        testing::FakeHttp http;
        // The 7 given to run_check ends up in the query as ?t=7, so the fake must know the address
        // in that form.
        http.redirect("http://127.0.0.1:1/version.json?t=7", "http://updates.e.com/version.json");
        // The refused address would answer with a usable feed, so the missing result comes from
        // the address rule and not from an empty answer.
        http.serve("http://updates.e.com/version.json", feed);
        EXPECT_EQ(run_check(http, {"http://127.0.0.1:1/version.json", 7}).feed, std::nullopt);
        EXPECT_EQ(http.requests, std::vector<std::string>{"http://127.0.0.1:1/version.json?t=7"});
    }
    {
        testing::FakeHttp http;  // the same hop, allowed, is followed
        http.redirect("http://127.0.0.1:1/version.json?t=7", "/v2/version.json");
        http.serve("http://127.0.0.1:1/v2/version.json", feed);
        ASSERT_TRUE(run_check(http, {"http://127.0.0.1:1/version.json", 7}).feed);
    }
    const std::string exe = "MZ new";
    // The signature fits the bytes served behind the redirect, so a download that did follow it
    // would have a matching file to keep.
    Feed offer{"1.5", "http://127.0.0.1:1/Brimlet.exe", testing::base64_of(testing::sign_with_test_key(exe)),
               std::nullopt, std::nullopt, "null", std::nullopt};
    testing::FakeHttp http;
    testing::FakeFiles files;
    http.redirect(offer.url, "http://files.e.com/Brimlet.exe", 307);
    http.serve("http://files.e.com/Brimlet.exe", exe);
    EXPECT_EQ(run_download(http, files, {offer, testing::test_public_key(), files.temp}).path, std::nullopt);
    EXPECT_EQ(http.requests, std::vector<std::string>{offer.url});
    EXPECT_FALSE(files.exists(files.temp + "\\Brimlet-1.5.exe"));
}

TEST(UpdateRequests, RedirectsEndAfterFiveHops) {
    for (int hops : {5, 6}) {
        SCOPED_TRACE(hops);
        testing::FakeHttp http;
        // Address 0 redirects to 1, 1 to 2 and so on, with the text at the last one. Five hops
        // reach /5; with six, the sixth redirect is not followed and received is false.
        for (int i = 0; i < hops; ++i)
            http.redirect("https://e.com/" + std::to_string(i), "/" + std::to_string(i + 1));
        http.serve("https://e.com/" + std::to_string(hops), "end");
        HttpResponse response = http.get("https://e.com/0", 100, is_allowed_update_address);
        EXPECT_EQ(response.received, hops == 5);
    }
}

}  // namespace
}  // namespace brimlet
