/*
 * Compares the whole JSON text built from an updater state, first with nothing on offer and then
 * with a parsed feed as the offer, so member order, nulls and escaping are all pinned.
 */
#include "system/update_state_json.h"

#include <gtest/gtest.h>

#include "system/update_feed.h"

namespace brimlet {
namespace {

TEST(UpdateStateJson, ShowsTheStatusTheOfferAndTheSetting) {
    UpdaterState state;
    state.current_version = "1.4";
    EXPECT_EQ(update_state_json(state, true),
              R"({"status":"idle","version":null,"notes":null,"changes":null,"automatic":true,"current":"1.4"})");

    auto feed = parse_feed(R"({"version": "1.5", "url": "https://e.com/b.exe", "signature": "",
        "notes": "Faster \"glides\"\nand more", "changes": [{"version": "1.5", "date": "Jan 1", "items": [{"text": "x"}]}]})");
    ASSERT_TRUE(feed);
    state.offer = *feed;
    state.status = UpdateStatus::Available;
    // The changes come back without the feed's spaces after colons and commas, while current stays
    // at 1.4.
    EXPECT_EQ(update_state_json(state, false),
              R"({"status":"available","version":"1.5","notes":"Faster \"glides\"\nand more",)"
              R"("changes":[{"version":"1.5","date":"Jan 1","items":[{"text":"x"}]}],"automatic":false,"current":"1.4"})");
}

}  // namespace
}  // namespace brimlet
