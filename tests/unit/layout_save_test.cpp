// Saving over the layouts port: what is asked of the file and when, with the file in memory.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/layout_json.h"
#include "engine/layout_store.h"
#include "support/fake_desktop.h"
#include "support/memory_layout_files.h"

namespace brimlet {
namespace {

using namespace std::chrono;

Engine load(testing::MemoryLayoutFiles& files) {
    testing::FakeDesktop no_screens;
    return load_store(files, no_screens);
}

// The name a file set aside takes comes from the port's clock, in UTC, to the second.
TEST(LayoutSave, AnUnreadableFileIsSetAsideUnderTheTimeThePortGives) {
    struct Case {
        system_clock::time_point at;
        const char* suffix;
    };
    const Case cases[] = {
        {system_clock::time_point(seconds(0)), ".unreadable-19700101-000000"},
        {system_clock::time_point(seconds(946'684'799) + milliseconds(999)), ".unreadable-19991231-235959"},
        {system_clock::time_point(seconds(1'709'251'199)), ".unreadable-20240229-235959"},
        {system_clock::time_point(seconds(1'709'251'200)), ".unreadable-20240301-000000"},
        {system_clock::time_point(seconds(2'147'483'648)), ".unreadable-20380119-031408"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        testing::MemoryLayoutFiles files;
        files.bytes = "{not json";
        files.clock = c.at;
        Engine engine = load(files);
        Effects effects;
        EXPECT_TRUE(save_store(engine, files, effects));
        EXPECT_EQ(files.set_aside_files, (std::map<std::string, std::string>{{c.suffix, "{not json"}}));
        EXPECT_EQ(parse_store(files.bytes.value_or("")), engine.store);
    }
}

TEST(LayoutSave, ATakenSetAsideNameGivesWayToTheNextNumber) {
    testing::MemoryLayoutFiles files;
    files.bytes = "{not json";
    files.clock = system_clock::time_point(seconds(1'700'000'000));
    files.set_aside_files = {{".unreadable-20231114-221320", "older"}, {".unreadable-20231114-221320-1", "old"}};
    Engine engine = load(files);
    Effects effects;
    EXPECT_TRUE(save_store(engine, files, effects));
    EXPECT_EQ(files.set_aside_files.at(".unreadable-20231114-221320-2"), "{not json");
    EXPECT_EQ(files.set_aside_files.at(".unreadable-20231114-221320"), "older");
}

// While the file that failed to load is still there, nothing is written over it.
TEST(LayoutSave, AFileThatCannotBeSetAsideIsNeverOverwritten) {
    testing::MemoryLayoutFiles files;
    files.bytes = "{not json";
    files.set_aside_fails = "Access is denied.";
    Engine engine = load(files);
    engine.store.layouts["new"] = Layout{};

    Effects effects;
    EXPECT_FALSE(save_store(engine, files, effects));
    EXPECT_EQ(files.bytes, "{not json");
    EXPECT_EQ(files.replaced, 0);
    EXPECT_EQ(effects, (Effects{Notify{"Your layouts couldn\u2019t be saved\n" + files.path() +
                                           "\nIt could not be read, and moving it aside failed: Access is denied.",
                                       NoticeKind::Warn},
                                Refresh{}}));

    files.set_aside_fails.reset();
    EXPECT_TRUE(save_store(engine, files, effects));
    EXPECT_EQ(files.set_aside_files.size(), 1u);
    EXPECT_EQ(parse_store(files.bytes.value_or("")), engine.store);
}

// A file that is there but cannot be read is set aside too, never taken for a missing one.
TEST(LayoutSave, AFileThatIsThereButUnreadableIsSetAsideBeforeTheFirstSave) {
    testing::MemoryLayoutFiles files;
    files.bytes = R"({"layouts": {}})";
    files.unreadable = true;
    Engine engine = load(files);
    EXPECT_TRUE(engine.set_aside_before_save);
    Effects effects;
    EXPECT_TRUE(save_store(engine, files, effects));
    EXPECT_EQ(files.set_aside_files.size(), 1u);

    testing::MemoryLayoutFiles missing;
    EXPECT_FALSE(load(missing).set_aside_before_save);
}

}  // namespace
}  // namespace brimlet
