/*
 * Runs loading and saving against real files in a temporary folder. Loading yields an Engine that
 * also carries what a later save needs: save_store is given no path, just the engine and a list of
 * effects to append to. A missing file and an unreadable one both start as an empty store, but the
 * unreadable one must be moved aside before anything is written in its place.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/layout_json.h"
#include "engine/layout_store.h"
#include "support/fake_desktop.h"
#include "support/temp_dir.h"

namespace brimlet {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

// The screens matter only to the setup key; these tests are about the file.
Engine load_store(const std::string& path) {
    testing::FakeDesktop no_screens;
    // The namespace is spelled out to reach the function that takes a desktop, not this wrapper of
    // the same name.
    return brimlet::load_store(path, no_screens);
}

const char* kOneLayout = R"({"layouts": {"home": {"setupKey": "k", "screens": [], "savedAt": 12.5, "windows": []}}})";

// A directory is listed in no particular order, so the names are sorted to let the tests compare
// whole lists and refer to entries by position.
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
    // Comparing contents alone would miss a load that rewrote the file with the same bytes; the
    // modification time would reveal it.
    auto before = std::filesystem::last_write_time(path);

    Engine engine = load_store(path);

    ASSERT_EQ(engine.store.layouts.size(), 1u);
    EXPECT_EQ(engine.store.layouts.at("home").savedAt, 12.5);
    EXPECT_EQ(read_file(path), kOneLayout);
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"layouts.json"});
}

TEST(LayoutStore, AMissingFileGivesAnEmptyStoreAndSavingCreatesIt) {
    TempDir dir;
    std::string path = dir.file("layouts.json");
    Engine engine = load_store(path);
    EXPECT_TRUE(engine.store.layouts.empty());

    Effects effects;
    save_store(engine, effects);
    EXPECT_EQ(read_file(path), "{\n  \"layouts\": {}\n}");
    EXPECT_EQ(effects, Effects{Refresh{}});
    // The temporary file was renamed over the real one, not left behind.
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"layouts.json"});
}

TEST(LayoutStore, SavingReplacesTheWholeFile) {
    TempDir dir;
    std::string path = dir.file("layouts.json");
    write_file(path, kOneLayout);
    Engine engine = load_store(path);
    // With "home" gone from memory, a save that merged with the file on disk would bring it back.
    engine.store.layouts.erase("home");
    engine.store.layouts["away"] = Layout{"k2", {}, true, std::nullopt, {}};

    Effects effects;
    save_store(engine, effects);
    EXPECT_EQ(parse_store(read_file(path)), engine.store);
}

// A refused file leaves an empty store in memory, so saving straight over it would destroy layouts
// the user might still recover. The original bytes must therefore survive under another name.
TEST(LayoutStore, AFileThatFailsToLoadIsSetAsideBeforeTheFirstSave) {
    TempDir dir;
    std::string path = dir.file("layouts.json");
    // This is well-formed JSON, but its null "app" breaks a rule for windows, and that is enough
    // to refuse the whole file.
    const std::string users_bytes = R"({"layouts": {"a": {"setupKey": "k", "screens": [], "windows": [{"app": null}]}}})";
    write_file(path, users_bytes);

    Engine engine = load_store(path);
    EXPECT_TRUE(engine.store.layouts.empty());
    EXPECT_EQ(read_file(path), users_bytes) << "loading never touches the file";

    engine.store.layouts["new"] = Layout{};
    Effects effects;
    save_store(engine, effects);
    save_store(engine, effects);  // the second save must not set the new file aside

    auto names = files_in(dir.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "layouts.json");
    // A search that may start only at position 0 makes this a test of the beginning of the name;
    // the rest depends on the time of the save.
    EXPECT_EQ(names[1].rfind("layouts.json.unreadable-", 0), 0u) << names[1];
    EXPECT_EQ(read_file(dir.file(names[1])), users_bytes);
    EXPECT_EQ(parse_store(read_file(path)), engine.store);
    // Each save adds one Refresh, and moving the file aside successfully shows the user no notice.
    EXPECT_EQ(effects, (Effects{Refresh{}, Refresh{}}));
}

TEST(LayoutStore, AFailedWriteStillRefreshesAndKeepsTheChangeInMemory) {
    TempDir dir;
    // The folder does not exist, so loading finds no file and saving has nowhere to write.
    Engine engine = load_store(dir.file("missing-folder/layouts.json"));
    engine.store.layouts["kept"] = Layout{};
    Effects effects;
    save_store(engine, effects);
    EXPECT_EQ(effects, Effects{Refresh{}});
    EXPECT_TRUE(engine.store.layouts.contains("kept"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing-folder/layouts.json")));
}

TEST(LayoutStore, LoadingRemembersTheSetupKeyOfTheScreensConnectedNow) {
    TempDir dir;
    std::string path = dir.file("layouts.json");
    write_file(path, kOneLayout);
    testing::FakeDesktop desktop;
    // The screens are given as b1 and then a2, yet the key is "a2+b1", so it does not depend on
    // the order in which the desktop reports them.
    desktop.screens = {{"b1", "Display", {}, {}, false}, {"a2", "Display", {}, {}, true}};
    EXPECT_EQ(brimlet::load_store(path, desktop).known_setup_key, "a2+b1");
    // The key comes from the desktop and not from the file, so it is set even when there is no
    // file.
    EXPECT_EQ(brimlet::load_store(dir.file("missing.json"), desktop).known_setup_key, "a2+b1");
}

TEST(LayoutStore, TheFileLivesInTheBrimletFolderOfAppData) {
    TempDir dir;
    std::string path = default_layouts_path(dir.path());
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::path(dir.path()) / "Brimlet" / "layouts.json");
    // Asking for the path also creates the folder, without which a first save could not write its
    // file.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(dir.path()) / "Brimlet"));
}

}  // namespace
}  // namespace brimlet
