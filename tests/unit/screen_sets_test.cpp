/*
 * Checks the steps that lead from the connected screens to a window's place in pixels. The
 * screens' uuids make a key, the key picks a saved layout, and each saved window in a layout finds
 * a screen and has its fractional rectangle laid out on that screen's work area. The screens and
 * the store are built in memory by the small helpers below, with a fake desktop only where the
 * screens have to be listed. Most tests run a table in which a case differs from its neighbours in
 * one respect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/screen_sets.h"
#include "support/fake_desktop.h"

namespace brimlet {
namespace {

// The one rectangle serves as both frame and work area. A test that has to tell them apart sets
// the frame afterwards.
Screen screen(std::string uuid, std::string name = "Display", PixelRect work_area = {}, bool primary = false) {
    return {std::move(uuid), std::move(name), work_area, work_area, primary};
}

// An absent auto_apply is kept distinct from false, though the lookups treat both as not marked.
Layout layout(std::string key, std::optional<double> saved_at, std::optional<bool> auto_apply = std::nullopt) {
    Layout l;
    l.setupKey = std::move(key);
    l.savedAt = saved_at;
    l.autoApply = auto_apply;
    return l;
}

SavedWindow window_on(std::string uuid, std::string screen_name, Unit unit = {}) {
    SavedWindow w;
    w.screen = std::move(uuid);
    w.screenName = std::move(screen_name);
    w.unit = unit;
    return w;
}

// The same screens have to give the same key in whatever order they are listed, because layouts
// are found again by comparing keys.
TEST(SetupKey, SortsUuidsByBytesAndJoinsThemWithPlus) {
    struct Case { std::vector<std::string> uuids; std::string key; };
    // "a10" comes before "a2" because the byte for 1 is less than the byte for 2; the digits are
    // not read as a number.
    const Case cases[] = {
        {{}, ""},
        {{"b1"}, "b1"},
        {{"b1", "a2"}, "a2+b1"},
        {{"a2", "b1"}, "a2+b1"},
        {{"ab", "a"}, "a+ab"},     // a proper prefix sorts first
        {{"a2", "a10"}, "a10+a2"},  // bytes, not numbers
        {{"c3", "b2", "a1"}, "a1+b2+c3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<Screen> screens;
        for (const auto& uuid : c.uuids) screens.push_back(screen(uuid));
        EXPECT_EQ(setup_key(screens), c.key);
    }
}

TEST(SetupKey, CurrentKeyListsTheScreensAfreshEachTime) {
    testing::FakeDesktop desktop;
    desktop.screens = {screen("b1"), screen("a2")};
    EXPECT_EQ(current_setup_key(desktop), "a2+b1");
    desktop.screens.pop_back();
    EXPECT_EQ(current_setup_key(desktop), "b1");
    // Two calls made two listings, so no earlier list is reused. That is what lets the key follow
    // a screen being unplugged.
    EXPECT_EQ(desktop.screen_listings, 2);
}

// Only the name decides between several marked layouts: "d" wins although "e" was saved later.
// Layout "a" has the latest time of all and is still passed over, because it is not marked.
TEST(AutoLayoutForKey, TakesTheFirstAutoApplyingLayoutWithTheKeyInNameOrder) {
    Store store;
    store.layouts["a"] = layout("k", 9.0);                    // not marked
    store.layouts["b"] = layout("k", 1.0, false);
    store.layouts["c"] = layout("other", 1.0, true);           // another set of screens
    store.layouts["d"] = layout("k", 1.0, true);
    store.layouts["e"] = layout("k", 5.0, true);
    EXPECT_EQ(auto_layout_for_key(store, "k"), "d");
    EXPECT_EQ(auto_layout_for_key(store, "other"), "c");
    EXPECT_EQ(auto_layout_for_key(store, "none"), std::nullopt);
    EXPECT_EQ(auto_layout_for_key(store, ""), std::nullopt);
}

// An auto-applying layout comes first, whatever the times. Without one the latest time wins, and
// equal times go to the later name, whereas between two marked layouts the first name wins.
TEST(LayoutForScreens, PrefersAutoApplyThenTheLatestSavedThenTheLaterName) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::optional<double> a_saved, b_saved;
        std::optional<bool> a_auto, b_auto;
        std::optional<std::string> expected;
    };
    // A missing time counts as +0.0: it ties with 0.0, loses to 0.001 and beats both -5.0 and
    // -0.0. The zero and NaN cases need a total order over doubles, because the plain comparison
    // calls the two zeros equal and finds NaN neither less nor greater than anything.
    const Case cases[] = {
        {"newer wins", 100.0, 200.0, {}, {}, "b"},
        {"newer wins whatever its name", 200.0, 100.0, {}, {}, "a"},
        {"tie goes to the later name", 200.0, 200.0, {}, {}, "b"},
        {"absent loses to any positive time", std::nullopt, 0.001, {}, {}, "b"},
        {"absent loses to any positive time, reversed", 0.001, std::nullopt, {}, {}, "a"},
        {"absent ties with zero", 0.0, std::nullopt, {}, {}, "b"},
        {"absent beats a negative time", std::nullopt, -5.0, {}, {}, "a"},
        {"-0.0 sorts below +0.0", 0.0, -0.0, {}, {}, "a"},
        {"-0.0 sorts below +0.0, reversed", -0.0, 0.0, {}, {}, "b"},
        {"-0.0 sorts below absent", std::nullopt, -0.0, {}, {}, "a"},
        {"NaN sorts above every number", nan, 1e300, {}, {}, "a"},
        {"auto-apply wins over newer", 1.0, 200.0, true, {}, "a"},
        {"auto-apply wins over newer, reversed", 200.0, 1.0, false, true, "b"},
        {"two auto-apply: the first name", 1.0, 200.0, true, true, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store store;
        store.layouts["a"] = layout("k", c.a_saved, c.a_auto);
        store.layouts["b"] = layout("k", c.b_saved, c.b_auto);
        // Marked and with the latest time, this layout would win every case if the key were not
        // checked first.
        store.layouts["c"] = layout("other", 1e9, true);
        EXPECT_EQ(layout_for_screens(store, "k"), c.expected);
    }
}

TEST(LayoutForScreens, GivesNothingWhenNoLayoutHasTheKey) {
    Store store;
    store.layouts["a"] = layout("a2+b1", 1.0, true);
    // "a2" is only part of the stored key "a2+b1"; keys have to match as a whole, so losing one
    // screen gives no layout.
    EXPECT_EQ(layout_for_screens(store, "a2"), std::nullopt);
    EXPECT_EQ(layout_for_screens(store, ""), std::nullopt);
    store.layouts["none"] = layout("", 1.0);  // captured with no screens
    // The empty key is not a special case. It matches a layout stored with an empty key, and gave
    // nothing above only because there was none.
    EXPECT_EQ(layout_for_screens(store, ""), "none");
}

// Each step is tried only when the one before finds nothing, so a matching uuid wins even if the
// saved name belongs to another screen.
TEST(ResolveScreen, FindsByUuidThenNameThenPrimaryThenFirst) {
    // The primary screen is deliberately not the first one, so falling back to the primary can be
    // told from falling back to the first. Two screens share a name to show that the earlier one
    // is taken.
    const std::vector<Screen> screens = {screen("a1", "Dell"), screen("b2", "Built-in Display", {}, true),
                                         screen("c3", "Dell")};
    const std::vector<Screen> no_primary = {screen("a1", "Dell"), screen("c3", "LG")};
    struct Case {
        const char* what;
        const std::vector<Screen>* list;
        std::string uuid, name;
        std::optional<std::string> expected_uuid;
    };
    const std::vector<Screen> none;
    const Case cases[] = {
        {"uuid", &screens, "c3", "Built-in Display", "c3"},
        {"first screen with the name", &screens, "gone", "Dell", "a1"},
        {"names are case-sensitive", &screens, "gone", "dell", "b2"},
        {"primary", &screens, "gone", "HP", "b2"},
        {"uuid compared exactly", &screens, "C3", "", "b2"},
        {"first without a primary", &no_primary, "gone", "HP", "a1"},
        {"none without screens", &none, "a1", "Dell", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto found = resolve_screen(window_on(c.uuid, c.name), *c.list);
        EXPECT_EQ(found ? std::optional(found->uuid) : std::nullopt, c.expected_uuid);
    }
}

// The position and the size are each scaled to the work area and rounded. Edges fewer than 9
// pixels from the area's edge then snap to it, the size is limited to the area, and the rectangle
// is moved back inside if it still sticks out.
TEST(PlacementTarget, LaysTheUnitOutOnTheWorkAreaWithSnappingAndClamping) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        PixelRect area;
        Unit unit;
        PixelRect target;
    };
    // In the spill case the left edge is 1920 + 0.9 * 2560 = 4224 and the width 512, which would
    // end at 4736; the area ends at 4480, so the window moves to 3968. In the case of halves the
    // width is 0.25 * 1001 = 250.25, rounded to 250 by itself; taking the difference of two
    // rounded edges, -501 and -250, would give 251.
    const Case cases[] = {
        {"right half", {0, 0, 1920, 1040}, {0.5, 0, 0.5, 1}, {960, 0, 960, 1040}},
        {"edges within 8 pixels snap", {0, 0, 1920, 1040}, {0.003, 0.004, 0.994, 0.99}, {0, 0, 1920, 1040}},
        {"pulled back inside instead of spilling right", {1920, 0, 2560, 1400}, {0.9, 0, 0.2, 0.5},
         {3968, 0, 512, 700}},
        {"wider than the area sits at its left edge", {0, 0, 1920, 1040}, {0.1, 0, 1.5, 0.5}, {0, 0, 1920, 520}},
        // x0 = 108 snaps (8 away), y0 = 109 does not (9 away); the width follows the snapped edge.
        {"snap distance is less than 9 at the left and top", {100, 100, 1000, 1000}, {0.008, 0.009, 0.5, 0.5},
         {100, 109, 508, 500}},
        // right = 1092 snaps to 1100, bottom = 1091 does not.
        {"snap distance is less than 9 at the right and bottom", {100, 100, 1000, 1000}, {0.5, 0.5, 0.492, 0.491},
         {600, 600, 500, 491}},
        // -500.5 and 500.5 round away from zero.
        {"halves round away from zero", {-1001, 0, 1001, 1001}, {0.5, 0.25, 0.25, 0.5}, {-501, 250, 250, 501}},
        {"never left of the area", {0, 0, 1000, 1000}, {-0.2, -0.3, 0.5, 0.5}, {0, 0, 500, 500}},
        {"not-a-number position becomes 0, then the area's edge", {100, 100, 1000, 1000}, {nan, 0, 0.5, 0.5},
         {100, 100, 500, 500}},
        {"not-a-number size becomes 0", {100, 100, 1000, 1000}, {0.1, 0.1, nan, 0.5}, {200, 200, 0, 500}},
        {"huge position saturates", {0, 0, 1920, 1080}, {1e12, 0, 0.5, 0.5}, {960, 0, 960, 540}},
        {"infinite position saturates", {0, 0, 1920, 1080}, {-inf, 0, 0.5, 0.5}, {0, 0, 960, 540}},
        {"huge size saturates", {0, 0, 1920, 1080}, {0.25, 0, 1e12, 0.5}, {0, 0, 1920, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedWindow w = window_on("s", "Display", c.unit);
        // The window names the only screen there is, so finding the screen plays no part in these
        // results.
        auto placed = placement_target(w, {screen("s", "Display", c.area)});
        EXPECT_EQ(placed.target, c.target);
        // The work area comes back as it was given, even where the target was snapped or clamped.
        EXPECT_EQ(placed.area, c.area);
    }
}

TEST(PlacementTarget, UsesTheResolvedScreensWorkArea) {
    Screen left = screen("a1", "Dell", {0, 0, 1920, 1040}, true);
    // Makes the frame 40 pixels taller than the work area, so a target laid out on the frame would
    // have the height 1080 instead of 1040.
    left.frame = {0, 0, 1920, 1080};
    Screen right = screen("b2", "LG", {1920, 0, 2560, 1400});
    const std::vector<Screen> screens = {left, right};
    const Unit half = {0.5, 0, 0.5, 1};

    // The left edge is 1920 + 0.5 * 2560 = 3200 and the width 0.5 * 2560 = 1280. The screen's own
    // offset has to be added, or the window would land on another screen.
    EXPECT_EQ(placement_target(window_on("b2", "LG", half), screens),
              (PlacementTarget{{3200, 0, 1280, 1400}, {1920, 0, 2560, 1400}}));
    // Its screen is gone and no name matches: the primary screen's work area, not its frame.
    EXPECT_EQ(placement_target(window_on("gone", "HP", half), screens),
              (PlacementTarget{{960, 0, 960, 1040}, {0, 0, 1920, 1040}}));
    // With no screens there is nothing to lay out on, and the result is a default PlacementTarget
    // rather than an error, so a caller has to recognise that case itself.
    EXPECT_EQ(placement_target(window_on("b2", "LG", half), {}), PlacementTarget{});
}

}  // namespace
}  // namespace brimlet
