/*
 * Tests loading and saving the layouts file with real files in a temporary folder. load_store
 * reads the file into an Engine and leaves it untouched; save_store writes a temporary file,
 * renames it over layouts.json and appends its effects to the caller's list. A file that could not
 * be read is moved to a dated name before the first save replaces it. What the load found
 * therefore decides what the save does, and each test keeps the same files object and engine from
 * one to the other. When a save fails, the change stays in the engine.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>

#include "engine/layout_json.h"
#include "engine/layout_store.h"
#include "support/fake_desktop.h"
#include "support/small_stack.h"
#include "support/temp_dir.h"
#include "system/disk_layout_files.h"

namespace brimlet {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// The screens matter only to the setup key; these tests are about the file.
Engine load_store(LayoutFiles& files) {
    testing::FakeDesktop no_screens;
    return brimlet::load_store(files, no_screens);
}

// Written on one line, unlike the indented text a save produces, so a rewrite during loading would
// show in the bytes. 12.5 is exact in binary and can be compared with plain equality.
const char* kOneLayout = R"({"layouts": {"home": {"setupKey": "k", "screens": [], "savedAt": 12.5, "windows": []}}})";

// The order of a directory_iterator is unspecified; sorting makes whole-list comparisons and
// names[0] dependable. Folders are listed too.
std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(LayoutStore, LoadsTheFileWithoutTouchingIt) {
    TempDir dir;
    std::string path = dir.file("layouts.json");
    write_file(path, kOneLayout);
    auto before = std::filesystem::last_write_time(path);

    DiskLayoutFiles files(path);
    Engine engine = load_store(files);

    ASSERT_EQ(engine.store.layouts.size(), 1u);
    EXPECT_EQ(engine.store.layouts.at("home").savedAt, 12.5);
    EXPECT_EQ(read_file(path), kOneLayout);
    // The time catches a rewrite with identical bytes, which the comparison above would miss.
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"layouts.json"});
}

TEST(LayoutStore, AMissingFileGivesAnEmptyStoreAndSavingCreatesIt) {
    TempDir dir;
    std::string path = dir.file("layouts.json");
    DiskLayoutFiles files(path);
    Engine engine = load_store(files);
    EXPECT_TRUE(engine.store.layouts.empty());

    Effects effects;
    save_store(engine, files, effects);
    EXPECT_EQ(read_file(path), "{\n  \"layouts\": {}\n}");
    // A missing file is no failure: there is nothing to set aside and nothing to warn about.
    EXPECT_EQ(effects, Effects{Refresh{}});
    // The temporary file was renamed over the real one, not left behind.
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"layouts.json"});
}

TEST(LayoutStore, SavingReplacesTheWholeFile) {
    TempDir dir;
    std::string path = dir.file("layouts.json");
    write_file(path, kOneLayout);
    DiskLayoutFiles files(path);
    Engine engine = load_store(files);
    // With "home" gone from the store, any remainder of the old file in the new one would break
    // the equality below.
    engine.store.layouts.erase("home");
    engine.store.layouts["away"] = Layout{"k2", {}, true, std::nullopt, {}};

    Effects effects;
    save_store(engine, files, effects);
    EXPECT_EQ(parse_store(read_file(path)), engine.store);
}

TEST(LayoutStore, AFileThatFailsToLoadIsSetAsideBeforeTheFirstSave) {
    TempDir dir;
    std::string path = dir.file("layouts.json");
    // This is valid JSON, but one window has a null app. That single value makes the whole file
    // unreadable, so no part of it is loaded.
    const std::string users_bytes = R"({"layouts": {"a": {"setupKey": "k", "screens": [], "windows": [{"app": null}]}}})";
    write_file(path, users_bytes);

    DiskLayoutFiles files(path);
    Engine engine = load_store(files);
    EXPECT_TRUE(engine.store.layouts.empty());
    EXPECT_EQ(read_file(path), users_bytes) << "loading never touches the file";

    engine.store.layouts["new"] = Layout{};
    Effects effects;
    save_store(engine, files, effects);
    save_store(engine, files, effects);  // the second save must not set the new file aside

    auto names = files_in(dir.path());
    // Two files remain, the new store and the user's old bytes. "layouts.json" sorts first because
    // the other name begins with it.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "layouts.json");
    EXPECT_EQ(names[1].rfind("layouts.json.unreadable-", 0), 0u) << names[1];
    EXPECT_EQ(read_file(dir.file(names[1])), users_bytes);
    EXPECT_EQ(parse_store(read_file(path)), engine.store);
    EXPECT_EQ(effects, (Effects{Refresh{}, Refresh{}}));
}

const std::string kSaveFailed = "Your layouts couldn\u2019t be saved\n";

// The set-aside names of this second and the next, so that a test crossing a second still finds
// every one taken.
std::vector<std::string> set_aside_names(const std::string& path, int count) {
    std::vector<std::string> names;
    for (std::time_t t : {std::time(nullptr), std::time(nullptr) + 1}) {
        char stamp[32];
        // The stamp is in UTC and has 15 characters, such as 20250102-030405, so 32 bytes leave
        // ample room.
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&t));
        // The first name has no number: a count of 3 gives the plain name, then "-1" and "-2".
        for (int n = 0; n < count; ++n) names.push_back(path + ".unreadable-" + stamp + (n ? "-" + std::to_string(n) : ""));
    }
    return names;
}

// Each way a save can fail: the user is told once, with the file and the system's reason; the
// old file keeps its bytes, nothing is left behind, and the change stays in memory.
TEST(LayoutStore, EachKindOfSaveFailureWarnsOnceAndLeavesTheOldFile) {
    struct Case {
        const char* what;
        std::string old_file;  // where the user's bytes are, relative to the folder
        // There are two hooks because some obstacles must be there when the file is loaded, while
        // others may appear only after a good load.
        std::function<void(const TempDir&)> before_load, after_load;
        const char* reason_starts;  // our own words before the system's, if any
    };
    const Case cases[] = {
        {"the temporary file cannot be written", "layouts.json",
         [](const TempDir& dir) {
             write_file(dir.file("layouts.json"), kOneLayout);
             // A folder with the temporary file's name keeps that file from being opened for
             // writing.
             std::filesystem::create_directory(dir.file("layouts.json.tmp"));
         },
         [](const TempDir&) {}, ""},
        // The file was loaded; then something put a folder in its place.
        {"the rename over the file fails", "layouts.json/inside",
         [](const TempDir& dir) { write_file(dir.file("layouts.json"), kOneLayout); },
         [](const TempDir& dir) {
             // A file cannot be renamed over a folder that has something in it. The user's bytes
             // now sit in the inner file, which is the one checked for this case.
             std::filesystem::remove(dir.file("layouts.json"));
             std::filesystem::create_directory(dir.file("layouts.json"));
             write_file(dir.file("layouts.json/inside"), kOneLayout);
         },
         ""},
        {"an unreadable file cannot be set aside", "layouts.json",
         [](const TempDir& dir) {
             write_file(dir.file("layouts.json"), "{not json");
             // 100 names for each of two seconds, the plain one and "-1" to "-99", leave the
             // set-aside no free name to move to.
             for (auto& name : set_aside_names(dir.file("layouts.json"), 100)) write_file(name, "taken");
         },
         [](const TempDir&) {}, "It could not be read, and moving it aside failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string path = dir.file("layouts.json");
        c.before_load(dir);
        DiskLayoutFiles files(path);
        Engine engine = load_store(files);
        c.after_load(dir);
        // Taken after both hooks, so the list includes the obstacles themselves and a failed save
        // must leave exactly this behind.
        auto before = files_in(dir.path());
        std::string old_bytes = read_file(dir.file(c.old_file));

        engine.store.layouts["kept"] = Layout{};
        Effects effects;
        EXPECT_FALSE(save_store(engine, files, effects));

        ASSERT_EQ(effects.size(), 2u);
        const Notify* warn = std::get_if<Notify>(&effects[0]);
        ASSERT_TRUE(warn);
        EXPECT_EQ(warn->kind, NoticeKind::Warn);
        // The expected start is the headline, the path on its own line, and then our own words if
        // the case has them. The checks below want some more text after it, all on that same last
        // line.
        const std::string head = kSaveFailed + path + "\n" + c.reason_starts;
        EXPECT_EQ(warn->text.substr(0, head.size()), head);
        EXPECT_GT(warn->text.size(), head.size()) << "the system's reason follows";
        EXPECT_EQ(warn->text.find('\n', head.size()), std::string::npos) << warn->text;
        // The first character of reason_starts is zero for the cases without words of our own, so
        // the phrase about moving aside is expected in the last case alone.
        EXPECT_EQ(warn->text.find("moving it aside", kSaveFailed.size()) != std::string::npos, *c.reason_starts != 0)
            << warn->text;
        EXPECT_EQ(effects[1], Effect{Refresh{}});
        EXPECT_EQ(files_in(dir.path()), before) << "no temporary file left, nothing moved";
        EXPECT_EQ(read_file(dir.file(c.old_file)), old_bytes);
        EXPECT_TRUE(engine.store.layouts.contains("kept"));
    }
}

TEST(LayoutStore, AFailingSaveIsToldAgainOnlyAfterASaveHasSucceeded) {
    TempDir dir;
    std::string path = dir.file("layouts.json");
    DiskLayoutFiles files(path);
    Engine engine = load_store(files);
    // This folder is the switch for the test: while it exists a save fails, and once it is removed
    // a save succeeds.
    std::filesystem::create_directory(dir.file("layouts.json.tmp"));
    Effects effects;

    save_store(engine, files, effects);
    save_store(engine, files, effects);
    std::filesystem::remove(dir.file("layouts.json.tmp"));
    EXPECT_TRUE(save_store(engine, files, effects));
    std::filesystem::create_directory(dir.file("layouts.json.tmp"));
    save_store(engine, files, effects);

    // Failure gives a warning and a Refresh, the repeated failure a Refresh, the success a
    // Refresh, and the new failure a warning and a Refresh: 2 + 1 + 1 + 2 = 6.
    ASSERT_EQ(effects.size(), 6u);
    EXPECT_TRUE(std::holds_alternative<Notify>(effects[0]));
    EXPECT_EQ(effects[1], Effect{Refresh{}});
    EXPECT_EQ(effects[2], Effect{Refresh{}}) << "the second failure in a row is not told again";
    EXPECT_EQ(effects[3], Effect{Refresh{}});
    EXPECT_TRUE(std::holds_alternative<Notify>(effects[4])) << "a failure after a success is told";
    EXPECT_EQ(effects[5], Effect{Refresh{}});
}

TEST(LayoutStore, AFileInAMissingFolderIsNotWrittenAndTheChangeStaysInMemory) {
    TempDir dir;
    DiskLayoutFiles files(dir.file("missing-folder/layouts.json"));
    Engine engine = load_store(files);
    engine.store.layouts["kept"] = Layout{};
    Effects effects;
    EXPECT_FALSE(save_store(engine, files, effects));
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(std::get<Notify>(effects[0]).kind, NoticeKind::Warn);
    EXPECT_EQ(effects[1], Effect{Refresh{}});
    EXPECT_TRUE(engine.store.layouts.contains("kept"));
    // Saving does not create the folder; default_layouts_path does that for the usual place.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing-folder")));
}

// Two set-asides within one second: the next number is free, and the new store is written.
TEST(LayoutStore, ASetAsideNameAlreadyTakenGivesTheNextFreeName) {
    TempDir dir;
    std::string path = dir.file("layouts.json");
    write_file(path, "{not json");
    // Takes just the plain names of this second and the next, so "-1" is free whichever second the
    // save falls in.
    std::vector<std::string> first_names = set_aside_names(path, 1);
    for (auto& name : first_names) write_file(name, "taken");
    DiskLayoutFiles files(path);
    Engine engine = load_store(files);
    engine.store.layouts["new"] = Layout{};

    Effects effects;
    EXPECT_TRUE(save_store(engine, files, effects));

    EXPECT_EQ(effects, Effects{Refresh{}});
    EXPECT_EQ(parse_store(read_file(path)), engine.store);
    // The save falls in one of the two seconds, and the test cannot know which, so it looks for
    // "-1" beside both names and wants exactly one. The files already there must keep their
    // "taken".
    int moved = 0;
    for (auto& name : first_names) {
        EXPECT_EQ(read_file(name), "taken");
        if (std::filesystem::exists(name + "-1")) {
            EXPECT_EQ(read_file(name + "-1"), "{not json");
            ++moved;
        }
    }
    EXPECT_EQ(moved, 1);
}

// A large nested file cannot exhaust the stack of the thread that loads it.
TEST(LayoutStore, AFileNestedAHundredThousandLevelsIsSetAsideOnASmallStack) {
    TempDir dir;
    std::string path = dir.file("layouts.json");
    const std::string deep = R"({"layouts": {"a": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}}";
    write_file(path, deep);
    DiskLayoutFiles files(path);
    Engine engine;
    // A stack of 1 MiB leaves about 10 bytes for each of the 100'000 levels, far too little for a
    // reader that calls itself once per level. The engine is declared outside so that the result
    // outlives that thread.
    ASSERT_TRUE(testing::run_on_stack_of(1 << 20, [&] { engine = load_store(files); }));
    EXPECT_TRUE(engine.store.layouts.empty());
    Effects effects;
    EXPECT_TRUE(save_store(engine, files, effects));
    auto names = files_in(dir.path());
    ASSERT_EQ(names.size(), 2u);
    // Being too deep counts as unreadable, so the user's bytes are moved aside whole, as with any
    // broken file.
    EXPECT_EQ(read_file(dir.file(names[1])), deep);
}

TEST(LayoutStore, LoadingRemembersTheSetupKeyOfTheScreensConnectedNow) {
    TempDir dir;
    std::string path = dir.file("layouts.json");
    write_file(path, kOneLayout);
    testing::FakeDesktop desktop;
    // The ids are listed out of order, so "a2+b1" also shows that the key is sorted.
    desktop.screens = {{"b1", "Display", {}, {}, false}, {"a2", "Display", {}, {}, true}};
    DiskLayoutFiles files(path), missing(dir.file("missing.json"));
    // The key comes from the connected screens, not from the file, whose only layout has the key
    // "k". This is why a missing file gives the same answer. The full name is used because the
    // helper above takes no desktop.
    EXPECT_EQ(brimlet::load_store(files, desktop).known_setup_key, "a2+b1");
    EXPECT_EQ(brimlet::load_store(missing, desktop).known_setup_key, "a2+b1");
}

TEST(LayoutStore, TheFileLivesInTheBrimletFolderOfAppData) {
    TempDir dir;
    std::string path = default_layouts_path(dir.path());
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::path(dir.path()) / "Brimlet" / "layouts.json");
    // The test never makes this folder, so asking for the path must have created it. Saving relies
    // on that, since it does not create folders itself.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(dir.path()) / "Brimlet"));
}

}  // namespace
}  // namespace brimlet
