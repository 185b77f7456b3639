/*
 * Checks the JSON document that tells the page about layouts, screens, open windows, settings and
 * updates. A test fills a Store and a StateDocumentInput that refers to it, then compares the text
 * itself or the values parsed from it. The document can be built afresh by state_document_json or
 * by a StateDocumentWriter that is kept between calls, and the two must agree byte for byte.
 * Lower-casing is passed in as a function, which lets a test see which names were converted.
 */
#include <gtest/gtest.h>

#include <functional>

#include <rapidjson/document.h>

#include "system/update_state_json.h"
#include "text/unicode_case.h"
#include "web/state_document.h"

namespace brimlet {
namespace {

// Uses one rectangle for both frame and work area and marks the screen as not primary.
Screen screen(std::string uuid, std::string name, PixelRect frame = {0, 0, 1920, 1080}) {
    return {std::move(uuid), std::move(name), frame, frame, false};
}

// The key is the setup key compared with the connected screens, not the layout's name, which is
// the key in store.layouts.
Layout layout_for(std::string key, std::optional<bool> auto_apply = std::nullopt, std::optional<double> saved_at = 1.0) {
    return Layout{std::move(key), {}, auto_apply, saved_at, {}};
}

// The text with the white space between tokens taken out (the embedded records keep the
// layouts file's indentation, which means nothing to the page).
std::string without_layout_space(const std::string& json) {
    // A small scanner that tracks whether it is inside a string, since spaces there belong to the
    // value and must stay. It expects well-formed JSON and drops only spaces and newlines, no
    // tabs.
    std::string out;
    bool in_string = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (in_string) {
            out += c;
            // Copies the escaped character along with its backslash, so the quote in \" is not
            // taken for the end of the string.
            if (c == '\\') out += json[++i];
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
            out += c;
        } else if (c != ' ' && c != '\n') {
            out += c;
        }
    }
    return out;
}

std::string document(const StateDocumentInput& input) {
    return state_document_json(input, [](std::string_view s) { return unicode_lower(s); });
}

// Shows how unset values are written: a missing autoApply becomes false and a missing lastApplied
// null, while a missing frame, launch or maximized leaves the field out.
TEST(StateDocument, CarriesEveryFieldInThePagesForm) {
    Store store;
    Layout home = layout_for("aaaaaaaaaaaaaaaa");
    // The layout lists two screens but its setup key names only the first. It still counts as
    // matching the one connected screen, because the key is compared and not this list.
    home.screens = {ScreenInfo{"aaaaaaaaaaaaaaaa", "Built-in Display", RectInfo{0, 0, 1920, 1080}},
                    ScreenInfo{"bbbbbbbbbbbbbbbb", "DELL", std::nullopt}};
    home.windows = {SavedWindow{"Editor", "C:\\e.exe", "a \"b\"", "aaaaaaaaaaaaaaaa", "Built-in Display",
                                Unit{0.25, 0, 0.5, 1}, false, std::nullopt}};
    store.layouts["Home"] = home;
    StateDocumentInput input{store};
    input.screens = {screen("aaaaaaaaaaaaaaaa", "Built-in Display", {-10, 0, 1920, 1080})};
    input.current = {SavedWindow{"Editor", "C:\\e.exe", "t", "aaaaaaaaaaaaaaaa", "Built-in Display",
                                 Unit{0, 0, 1, 1}, std::nullopt, true}};
    UpdaterState updater;
    updater.current_version = "1.4";
    // The update part is made into text beforehand and embedded as it is. The second argument
    // comes out as the "automatic" field.
    input.update_json = update_state_json(updater, true);

    EXPECT_EQ(without_layout_space(document(input)),
              R"({"layouts":[{"name":"Home","autoApply":false,"matchesCurrent":true,)"
              R"("screens":[{"uuid":"aaaaaaaaaaaaaaaa","name":"Built-in Display","frame":{"x":0.0,"y":0.0,"w":1920.0,"h":1080.0}},)"
              R"({"uuid":"bbbbbbbbbbbbbbbb","name":"DELL"}],)"
              R"("windows":[{"app":"Editor","bundleID":"C:\\e.exe","title":"a \"b\"","screen":"aaaaaaaaaaaaaaaa",)"
              R"("screenName":"Built-in Display","unit":{"x":0.25,"y":0.0,"w":0.5,"h":1.0},"launch":false}]}],)"
              R"("screens":[{"uuid":"aaaaaaaaaaaaaaaa","name":"Built-in Display","frame":{"x":-10.0,"y":0.0,"w":1920.0,"h":1080.0}}],)"
              R"("current":[{"app":"Editor","bundleID":"C:\\e.exe","title":"t","screen":"aaaaaaaaaaaaaaaa",)"
              R"("screenName":"Built-in Display","unit":{"x":0.0,"y":0.0,"w":1.0,"h":1.0},"maximized":true}],)"
              R"("suggestedName":"Home","lastApplied":null,"trusted":true,"launchAtLogin":false,)"
              R"("update":{"status":"idle","version":null,"notes":null,"changes":null,"automatic":true,"current":"1.4"},)"
              R"("tourDone":false,"demoDone":false})");
}

TEST(StateDocument, PassesOnWhatTheUpdaterAndSettingsKnow) {
    Store store;
    StateDocumentInput input{store};
    input.last_applied = "Desk";
    input.launch_at_login = true;
    input.tour_done = true;
    input.demo_done = true;
    UpdaterState updater;
    updater.status = UpdateStatus::Available;
    // The change list is already JSON text and has to arrive in the document as an array, not as a
    // quoted string; the lookup of "changes" below would fail otherwise.
    updater.offer = Feed{"1.5", "https://brimlet.example/b.exe", "sig", "Faster", std::nullopt,
                         R"([{"version":"1.5","date":"2026-01-01","items":[{"text":"x"}]}])", std::nullopt};
    input.update_json = update_state_json(updater, false);
    rapidjson::Document d;
    // Parse copies the strings it reads, so the temporary text may go at the end of this
    // statement.
    d.Parse(document(input).c_str());
    ASSERT_TRUE(d.IsObject());
    EXPECT_STREQ(d["lastApplied"].GetString(), "Desk");
    EXPECT_TRUE(d["launchAtLogin"].GetBool());
    EXPECT_TRUE(d["tourDone"].GetBool());
    EXPECT_TRUE(d["demoDone"].GetBool());
    const auto& u = d["update"];
    EXPECT_STREQ(u["status"].GetString(), "available");
    EXPECT_STREQ(u["version"].GetString(), "1.5");
    EXPECT_STREQ(u["notes"].GetString(), "Faster");
    EXPECT_STREQ(u["changes"][0]["items"][0]["text"].GetString(), "x");
    EXPECT_FALSE(u["automatic"].GetBool());
    EXPECT_TRUE(d["layouts"].IsArray());
    // A store without layouts gives an empty array rather than null or a missing field.
    EXPECT_EQ(d["layouts"].Size(), 0u);
}

// Names sort by the bytes of their lower-case form but are written as they were typed. The
// accented names come last because their first byte, 0xC3, is above "z" (0x7A), and "éa" goes
// before "été" because "a" is below "t".
TEST(StateDocument, LayoutsAreSortedByTheirLowerCasedNames) {
    Store store;
    // The literal is split before the "a" because a hex escape would otherwise take that letter as
    // another digit.
    for (const char* name : {"beta", "Alpha", "alpha2", "Zed", "\xC3\x89t\xC3\xA9", "\xC3\xA9" "a", "_x"})
        store.layouts[name] = layout_for("k");
    StateDocumentInput input{store};
    rapidjson::Document d;
    d.Parse(document(input).c_str());
    std::vector<std::string> names;
    for (const auto& l : d["layouts"].GetArray()) names.push_back(l["name"].GetString());
    // "_" (0x5F) sorts before the letters only once they are lower case (0x61 and up).
    EXPECT_EQ(names, (std::vector<std::string>{"_x", "Alpha", "alpha2", "beta", "Zed", "\xC3\xA9" "a",
                                               "\xC3\x89t\xC3\xA9"}));
}

// The setup key joins the uuids with "+" in sorted order, so screens connected as b, a still match
// "a+b". A layout for a alone does not match, although that screen is present.
TEST(StateDocument, MatchesCurrentComparesTheWholeSetupKey) {
    Store store;
    store.layouts["Both"] = layout_for("aaaaaaaaaaaaaaaa+bbbbbbbbbbbbbbbb", true);
    store.layouts["One"] = layout_for("aaaaaaaaaaaaaaaa");
    StateDocumentInput input{store};
    input.screens = {screen("bbbbbbbbbbbbbbbb", "B"), screen("aaaaaaaaaaaaaaaa", "A")};
    rapidjson::Document d;
    d.Parse(document(input).c_str());
    EXPECT_STREQ(d["layouts"][0]["name"].GetString(), "Both");
    EXPECT_TRUE(d["layouts"][0]["matchesCurrent"].GetBool());
    EXPECT_TRUE(d["layouts"][0]["autoApply"].GetBool());
    EXPECT_FALSE(d["layouts"][1]["matchesCurrent"].GetBool());
    EXPECT_STREQ(d["suggestedName"].GetString(), "Both");
}

// A writer used again and again keeps parts of earlier documents: after every change its text is
// the one a fresh build gives, and names already seen are not lower-cased again.
TEST(StateDocumentWriter, GivesAFreshBuildsTextAfterEveryChange) {
    const std::string a = "aaaaaaaaaaaaaaaa", b = "bbbbbbbbbbbbbbbb";
    Store store;
    store.layouts["Desk"] = layout_for(a);
    // Both names have the same lower-case form, so the sort has to leave "Desk" in front of "desk"
    // as in the store.
    store.layouts["desk"] = layout_for(b);  // the same in lower case: the store's order holds
    store.layouts["Home"] = layout_for(b, true);
    store.layouts["Home"].windows = {SavedWindow{"Editor", "C:\\e.exe", "one", b, "B", Unit{0, 0, 0.5, 1}, false, std::nullopt}};
    StateDocumentInput input{store};
    input.screens = {screen(a, "A")};

    using Names = std::vector<std::string>;
    // The third member lists the names that this step's write must lower-case, in the order of the
    // calls.
    struct Step { const char* what; std::function<void()> change; Names lowered; };
    // The steps build on each other, so their order matters. "Home" is converted again when it
    // returns after its deletion, which shows that the writer drops what it kept for a name once
    // the layout is gone.
    const Step steps[] = {
        {"the first document", [] {}, {"Desk", "Home", "desk"}},
        {"a window moves", [&] { store.layouts["Home"].windows[0].unit.x = 0.5; }, {}},
        {"a window's title", [&] { store.layouts["Home"].windows[0].title = "two \"quoted\""; }, {}},
        {"auto apply off", [&] { store.layouts["Home"].autoApply = false; }, {}},
        {"other screens connect", [&] { input.screens = {screen(b, "B")}; }, {}},
        {"a layout is added", [&] { store.layouts["Attic"] = layout_for(b); }, {"Attic"}},
        {"a layout is renamed", [&] { store.layouts["zeta"] = store.layouts["Desk"]; store.layouts.erase("Desk"); }, {"zeta"}},
        {"a layout is deleted", [&] { store.layouts.erase("Home"); }, {}},
        {"the same name comes back changed", [&] { store.layouts["Home"] = layout_for(a); }, {"Home"}},
        {"the desktop changes", [&] { input.current = store.layouts["zeta"].windows; input.last_applied = "zeta"; }, {}},
    };
    // One writer serves all the steps; a new one for each would have nothing kept and would
    // lower-case every name again.
    StateDocumentWriter writer;
    std::vector<std::string> lowered;
    const LowerCase counting_lower = [&](std::string_view s) {
        lowered.emplace_back(s);
        return unicode_lower(s);
    };
    for (const Step& step : steps) {
        step.change();
        // Empties the record before the write so that it holds this step's conversions only. The
        // fresh build used for comparison has a lower-casing function of its own and adds nothing
        // to it.
        lowered.clear();
        EXPECT_EQ(writer.write(input, counting_lower), document(input)) << step.what;
        EXPECT_EQ(lowered, step.lowered) << step.what;
    }
}

// A stored layout for the connected screens gives its name first, even when the only screen is
// built in; of the two layouts sharing that key, the one with saved_at 2.0 is expected. Failing
// that, no screen gives "Layout", several give "Office", and a single one gives its own name, or
// "Laptop only" if that contains "Built-in".
TEST(StateDocument, SuggestedNameFollowsTheScreensConnectedNow) {
    Store store;
    store.layouts["Old desk"] = layout_for("cccccccccccccccc", std::nullopt, 1.0);
    store.layouts["New desk"] = layout_for("cccccccccccccccc", std::nullopt, 2.0);
    struct Case { std::vector<Screen> screens; std::string name; };
    const Case cases[] = {
        {{}, "Layout"},
        {{screen("aaaaaaaaaaaaaaaa", "Built-in Display")}, "Laptop only"},
        {{screen("aaaaaaaaaaaaaaaa", "My Built-in panel")}, "Laptop only"},
        {{screen("aaaaaaaaaaaaaaaa", "built-in Display")}, "built-in Display"},  // case-sensitive
        {{screen("aaaaaaaaaaaaaaaa", " DELL U2720Q ")}, " DELL U2720Q "},        // unchanged
        {{screen("aaaaaaaaaaaaaaaa", "A"), screen("bbbbbbbbbbbbbbbb", "Built-in Display")}, "Office"},
        {{screen("cccccccccccccccc", "Built-in Display")}, "New desk"},  // the layout these screens pick
    };
    for (const Case& c : cases) EXPECT_EQ(suggested_name(store, c.screens), c.name) << c.screens.size();
}

}  // namespace
}  // namespace brimlet
