/*
 * Checks the tray menu at two levels. MenuFixture holds the inputs of the menu builder, so a test
 * sets layouts, a key or a last applied name and compares the items built from them. The
 * dispatcher fixture changes the application state instead and reads the menu handed to the
 * recording shell. Both rely on the fixed order of the items, since tests reach many of them by
 * position.
 */
#include <gtest/gtest.h>

#include "app/dispatcher.h"
#include "app/tray_menu.h"
#include "support/fake_desktop.h"
#include "support/memory_layout_files.h"
#include "support/memory_registry.h"
#include "support/recording_glides.h"
#include "support/recording_shell.h"
#include "system/start_at_login.h"
#include "text/unicode_case.h"

namespace brimlet {
namespace {

using Kind = TrayMenuItem::Kind;

// The key ties a layout to a set of screens: when it differs from the current key, the menu marks
// the layout as meant for other screens.
Layout layout_for(const std::string& key, bool auto_apply = false) {
    Layout l;
    l.setupKey = key;
    if (auto_apply) l.autoApply = true;
    return l;
}

struct MenuFixture {
    Store store;
    std::optional<std::string> last_applied;
    std::string key = "aaaa";
    bool login = false;

    TrayMenu build() const {
        // The lowering function is handed to the builder, and the layouts are sorted by what it
        // returns.
        return build_tray_menu({store, last_applied, key, login, [](std::string_view s) { return unicode_lower(s); }});
    }
    // The layout items only, between the first two separators.
    TrayMenu layouts() const {
        TrayMenu all = build();
        // Skips "open" and its separator in front, and seven items behind: separator, save,
        // apply-current, separator, login, updates, quit. Adding or removing a fixed item means
        // changing these numbers. An empty store still yields one item here, the disabled note.
        return TrayMenu(all.begin() + 2, all.end() - 7);
    }
};

std::vector<std::string> texts(const TrayMenu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu) out.push_back(item.text);
    return out;
}

TEST(TrayMenu, WithoutLayoutsTheFixedItemsSurroundADisabledNote) {
    // The fields are kind, id, text, enabled and checked. Separators count as enabled; the note is
    // the one disabled item.
    const TrayMenu expected = {
        {Kind::Item, "open", "Open Brimlet    Ctrl+Alt+Shift+M", true, false},
        {Kind::Separator, "", "", true, false},
        {Kind::Item, "none", "No layouts saved yet", false, false},
        {Kind::Separator, "", "", true, false},
        {Kind::Item, "save", "Save Current Layout\u2026    Ctrl+Alt+Shift+S", true, false},
        {Kind::Item, "apply-current", "Apply Layout for These Screens    Ctrl+Alt+Shift+L", true, false},
        {Kind::Separator, "", "", true, false},
        {Kind::Check, "login", "Start at Login", true, false},
        {Kind::Item, "updates", "Check for Updates", true, false},
        {Kind::Item, "quit", "Quit Brimlet", true, false},
    };
    EXPECT_EQ(MenuFixture{}.build(), expected);
}

// Comparing the raw bytes would put "Zed" before "alpha2" and "beta", because capitals come first
// in ASCII.
TEST(TrayMenu, LayoutsAreSortedByTheirLowerCasedNamesWithTiesInFileOrder) {
    MenuFixture m;
    for (const char* name : {"beta", "Alpha", "alpha2", "\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "Zed"})
        m.store.layouts[name] = layout_for(m.key);
    // "Été" and "été" lower alike and keep the file's byte order ("É" before "é"); both sort
    // after "zed" by their bytes.
    EXPECT_EQ(texts(m.layouts()), (std::vector<std::string>{"Alpha", "alpha2", "beta", "Zed", "\xC3\x89t\xC3\xA9",
                                                            "\xC3\xA9t\xC3\xA9"}));
    for (const auto& item : m.layouts()) {
        EXPECT_EQ(item.kind, Kind::Check);
        // The text can stand for the name here because these layouts have the current key and no
        // auto-apply, so no mark follows it.
        EXPECT_EQ(item.id, "apply:" + item.text);
        EXPECT_TRUE(item.enabled);
    }
}

TEST(TrayMenu, OtherScreensAndAutoApplyAreMarkedInThatOrder) {
    // Two keys, each with and without auto-apply, cover the four combinations of marks.
    MenuFixture m;
    m.store.layouts["Away"] = layout_for("bbbb", true);
    m.store.layouts["Desk"] = layout_for("aaaa", true);
    m.store.layouts["Laptop"] = layout_for("bbbb");
    m.store.layouts["Plain"] = layout_for("aaaa");
    EXPECT_EQ(texts(m.layouts()), (std::vector<std::string>{"Away  (other screens)  \u26A1", "Desk  \u26A1",
                                                            "Laptop  (other screens)", "Plain"}));
    // The ids are the names alone.
    EXPECT_EQ(m.layouts()[0].id, "apply:Away");
}

TEST(TrayMenu, TheChecksFollowTheLastAppliedLayoutAndStartAtLogin) {
    MenuFixture m;
    m.store.layouts["One"] = layout_for(m.key);
    m.store.layouts["Two"] = layout_for(m.key);
    // Collects from the whole menu it is given, so a stray check on a fixed item would show up as
    // well.
    auto checked = [](const TrayMenu& menu) {
        std::vector<std::string> ids;
        for (const auto& item : menu)
            if (item.checked) ids.push_back(item.id);
        return ids;
    };
    EXPECT_TRUE(checked(m.build()).empty());
    m.last_applied = "Two";
    m.login = true;
    EXPECT_EQ(checked(m.build()), (std::vector<std::string>{"apply:Two", "login"}));
    // A last applied name that is not in the store checks nothing. Only the layout items are
    // looked at, because login is still true and its item stays checked.
    m.last_applied = "Gone";
    EXPECT_TRUE(checked(m.layouts()).empty());
}

TEST(TrayMenu, NamesWithMenuCharactersShowAsTypedAndKeepTheirIds) {
    MenuFixture m;
    m.store.layouts["Work: A&B\tC"] = layout_for(m.key);
    TrayMenuItem item = m.layouts().at(0);
    // The name's own colon stays in the id, so whoever reads the id must take off the "apply:"
    // prefix and no more.
    EXPECT_EQ(item.id, "apply:Work: A&B\tC");
    EXPECT_EQ(item.text, "Work: A&B\tC");
    // What the system menu is given so that it shows that text: "&&" is a plain "&", and a tab
    // would open a second column.
    EXPECT_EQ(system_menu_text(item.text), "Work: A&&B C");
    // Each "&" is doubled on its own, so two become four and the menu shows two again.
    EXPECT_EQ(system_menu_text("&&"), "&&&&");
}

TEST(TrayMenu, ALongNameShowsItsFirstSixtyFourCharactersAndKeepsItsWholeId) {
    const std::string e_acute = "\u00E9", emoji = "\U0001F600";
    auto times = [](const std::string& s, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += s;
        return out;
    };
    // With the emoji, the "x" takes one of the 64 places and leaves 63. Sixty-four two-byte
    // letters are 128 bytes and still stay whole.
    struct Case { std::string name, shown; };
    const Case cases[] = {
        {times("a", 64), times("a", 64)},
        {times("a", 65), times("a", 64) + "\u2026"},
        // Characters, not bytes, and never half of one.
        {times(e_acute, 64), times(e_acute, 64)},
        {times(e_acute, 65), times(e_acute, 64) + "\u2026"},
        {"x" + times(emoji, 70), "x" + times(emoji, 63) + "\u2026"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // The byte length differs in every row, so it is enough to name the failing one without
        // printing a long name.
        SCOPED_TRACE(c.name.size());
        EXPECT_EQ(menu_name(c.name), c.shown);
    }

    MenuFixture m;
    // A name of 1,048,576 bytes. The id must carry all of it to find the layout again, while the
    // marks follow the ellipsis and do not count towards the 64.
    const std::string huge(1 << 20, 'n');
    m.store.layouts[huge] = layout_for("elsewhere");
    m.store.layouts[huge].autoApply = true;
    TrayMenuItem item = m.layouts().at(0);
    EXPECT_EQ(item.id, "apply:" + huge);
    EXPECT_EQ(item.text, times("n", 64) + "\u2026  (other screens)  \u26A1");
}

// The menu as the dispatcher builds it for the shell.
class DispatcherTrayMenu : public ::testing::Test {
protected:
    AppState state;
    testing::RecordingShell shell;
    testing::RecordingPage page;
    testing::FakeDesktop desktop;  // no screens: the current setup key is ""
    testing::RecordingGlides glides;
    testing::MemoryRegistry registry;
    testing::MemoryLayoutFiles layout_files;
    // Stays last: members are constructed in the order they are declared, and the dispatcher is
    // given all those above.
    Dispatcher dispatcher{state, shell, page, desktop, layout_files, glides, registry};
};

TEST_F(DispatcherTrayMenu, ChoosingANameWithAColonAppliesThatLayoutAndTheMenuChecksIt) {
    state.engine.store.layouts["Work: A&B"] = layout_for("");
    // Cutting the chosen name at its own colon would find this layout, so that mistake would show
    // as the wrong one applied.
    state.engine.store.layouts["Work"] = layout_for("");

    dispatcher.dispatch(MenuChoice{"apply:Work: A&B"});
    EXPECT_EQ(state.engine.last_applied, "Work: A&B");
    // The test never asks for a rebuild, so dispatching the choice has to bring one about.
    ASSERT_GE(shell.tray_rebuilds, 1);
    std::vector<std::string> checked;
    for (const auto& item : shell.tray_menu)
        if (item.checked) checked.push_back(item.id);
    EXPECT_EQ(checked, std::vector<std::string>{"apply:Work: A&B"});
}

TEST_F(DispatcherTrayMenu, ReadsStartAtLoginAndTheScreensConnectedNow) {
    state.engine.store.layouts["Here"] = layout_for("");
    state.engine.store.layouts["There"] = layout_for("ffff");

    dispatcher.rebuild_tray_menu();
    // Two items in front, two layouts and seven behind make 11. The indexes below depend on it:
    // login stands at 2 + 2 + 4 = 8.
    ASSERT_EQ(shell.tray_menu.size(), 11u);
    EXPECT_EQ(shell.tray_menu[2].text, "Here");
    EXPECT_EQ(shell.tray_menu[3].text, "There  (other screens)");
    EXPECT_EQ(shell.tray_menu[8].id, "login");
    EXPECT_FALSE(shell.tray_menu[8].checked);

    state.install_paths = install_paths("C:\\Users\\a\\AppData\\Local", "C:\\Users\\a\\AppData\\Roaming");
    // A false result means success. The call gets only the registry and the paths, so the check
    // cannot appear until the menu is rebuilt.
    ASSERT_FALSE(set_start_at_login(registry, state.install_paths, true));
    dispatcher.rebuild_tray_menu();
    EXPECT_TRUE(shell.tray_menu[8].checked);
}

}  // namespace
}  // namespace brimlet
