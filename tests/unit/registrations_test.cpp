/*
 * Checks what an installed copy writes about itself and how it makes other running copies stop.
 * The registry, the files and the processes are in-memory fakes, so a test prepares them, makes
 * one call and then reads back what was written or logged. Refreshing covers the address scheme,
 * the uninstall entry and the Start menu shortcut; the registry values are rewritten on each run,
 * while the shortcut is only made when it is missing.
 */
#include <gtest/gtest.h>

#include "support/fake_files.h"
#include "support/fake_processes.h"
#include "support/memory_registry.h"
#include "system/config.h"
#include "system/registrations.h"

namespace brimlet {
namespace {

using testing::FakeFiles;
using testing::FakeProcesses;
using testing::MemoryRegistry;

// The paths are spelled out rather than taken from install_paths, so a change in how it derives
// them from the two base folders shows up as a failure.
constexpr char kLocal[] = "C:\\Users\\Ann\\AppData\\Local";
constexpr char kExe[] = "C:\\Users\\Ann\\AppData\\Local\\Programs\\Brimlet\\Brimlet.exe";
// The form used in command lines and icon values, where the quotes keep a path with spaces in one
// piece.
constexpr char kQuotedExe[] = "\"C:\\Users\\Ann\\AppData\\Local\\Programs\\Brimlet\\Brimlet.exe\"";
constexpr char kShortcut[] = "C:\\Users\\Ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Brimlet.lnk";

// Members are initialised in the order they are declared, so the three fakes must stay above the
// installation that is built from them.
struct World {
    MemoryRegistry registry;
    FakeFiles files;
    FakeProcesses processes;
    Installation installation{registry, files, processes,
                              install_paths(kLocal, "C:\\Users\\Ann\\AppData\\Roaming")};
};

TEST(RefreshRegistrations, WritesTheAddressSchemeAndTheUninstallEntry) {
    World w;
    // 5 * 1024 + 1023 is 6143 bytes, one short of 6 KiB, so rounding up or to the nearest would
    // give 6 instead of the expected 5.
    w.files.put_file(kExe, std::string(5 * 1024 + 1023, 'x'));  // 5 KiB and a bit
    refresh_registrations(w.installation);

    const std::string scheme = kUrlSchemeKey;
    EXPECT_EQ(w.registry.text(scheme, ""), "URL:Brimlet");
    EXPECT_EQ(w.registry.text(scheme, "URL Protocol"), "");
    EXPECT_EQ(w.registry.text(scheme + "\\DefaultIcon", ""), std::string(kQuotedExe) + ",0");
    // The shell puts the opened address in place of %1; the quotes around it keep the address a
    // single argument.
    EXPECT_EQ(w.registry.text(scheme + "\\shell\\open\\command", ""), std::string(kQuotedExe) + " \"%1\"");

    const std::string entry = kUninstallKey;
    EXPECT_EQ(w.registry.text(entry, "DisplayName"), "Brimlet");
    EXPECT_EQ(w.registry.text(entry, "DisplayVersion"), config_text("version"));
    EXPECT_EQ(w.registry.text(entry, "Publisher"), "Brimlet");
    EXPECT_EQ(w.registry.text(entry, "DisplayIcon"), std::string(kQuotedExe) + ",0");
    EXPECT_EQ(w.registry.text(entry, "InstallLocation"), std::string(kLocal) + "\\Programs\\Brimlet");
    EXPECT_EQ(w.registry.text(entry, "URLInfoAbout"), std::string(product_web_address()));
    EXPECT_EQ(w.registry.text(entry, "UninstallString"), std::string(kQuotedExe) + " --uninstall");
    EXPECT_EQ(w.registry.dword(entry, "NoModify"), 1u);
    EXPECT_EQ(w.registry.dword(entry, "NoRepair"), 1u);
    EXPECT_EQ(w.registry.dword(entry, "EstimatedSize"), 5u);  // rounded down
    // The ten values are the ones checked above, so this catches an extra one. A value added to
    // the entry needs its own check and a higher count here.
    EXPECT_EQ(w.registry.value_count(entry), 10u);
    // Each key opened during the refresh has to be closed again.
    EXPECT_EQ(w.registry.open_handles(), 0);
}

// No exe is put into the fake files here. The size is still written, as zero, rather than left
// out.
TEST(RefreshRegistrations, EstimatedSizeIsZeroWhenTheExeCannotBeRead) {
    World w;
    refresh_registrations(w.installation);
    EXPECT_EQ(w.registry.dword(kUninstallKey, "EstimatedSize"), 0u);
}

// The stale values are planted before the call; a refresh that only filled in missing values would
// leave them.
TEST(RefreshRegistrations, EveryValueIsWrittenAgainEachTime) {
    World w;
    w.registry.put(kUninstallKey, "DisplayIcon", {reg::kSz, "stale"});
    w.registry.put(std::string(kUrlSchemeKey) + "\\shell\\open\\command", "", {reg::kSz, "stale"});
    refresh_registrations(w.installation);
    EXPECT_EQ(w.registry.text(kUninstallKey, "DisplayIcon"), std::string(kQuotedExe) + ",0");
    EXPECT_EQ(w.registry.text(std::string(kUrlSchemeKey) + "\\shell\\open\\command", ""),
              std::string(kQuotedExe) + " \"%1\"");
}

TEST(RefreshRegistrations, AKeyThatCannotBeWrittenIsSkippedAndTheOthersStillAre) {
    World w;
    // The scheme key is made to fail, while the uninstall entry and the shortcut must still
    // appear, so an error there may not end the refresh early.
    w.registry.fail_opening(kUrlSchemeKey, reg::kAccessDenied);
    refresh_registrations(w.installation);
    EXPECT_FALSE(w.registry.has_key(kUrlSchemeKey));
    EXPECT_EQ(w.registry.text(kUninstallKey, "DisplayName"), "Brimlet");
    EXPECT_TRUE(w.files.shortcut(kShortcut));
}

// The first call leaves the shortcut in the fake files, and the second finds it there. The count
// staying at one shows that an existing shortcut is not overwritten, unlike the registry values.
TEST(RefreshRegistrations, MakesAMissingShortcutAndLeavesAnExistingOneAlone) {
    World w;
    refresh_registrations(w.installation);
    ASSERT_EQ(w.files.shortcuts_written.size(), 1u);
    EXPECT_EQ(w.files.shortcuts_written[0],
              (ShellShortcut{kShortcut, kExe, std::string(kLocal) + "\\Programs\\Brimlet", kExe, 0, "Brimlet"}));
    refresh_registrations(w.installation);
    EXPECT_EQ(w.files.shortcuts_written.size(), 1u);
}

TEST(RefreshRegistrations, WritesNothingWhileTheInstalledPathIsRelative) {
    MemoryRegistry registry;
    FakeFiles files;
    FakeProcesses processes;
    // Without the two base folders the install path comes out relative, and what a registered
    // relative path leads to would depend on the current directory. World always supplies both
    // folders, so the installation is built by hand.
    Installation installation{registry, files, processes, install_paths(std::nullopt, std::nullopt)};
    refresh_registrations(installation);
    EXPECT_FALSE(registry.has_key(kUrlSchemeKey));
    EXPECT_FALSE(registry.has_key(kUninstallKey));
    EXPECT_TRUE(files.shortcuts_written.empty());
}

TEST(StopOtherCopies, AsksEveryBrimletButThisOneToQuitAndEndsTheOnesThatDoNot) {
    FakeProcesses processes;
    // Process 100 never appears in the log, being this copy itself. Process 7 shows that the name
    // is matched without regard to case, and 10 that it has to match to its end.
    processes.running = {{100, "Brimlet.exe"}, {7, "brimlet.EXE"}, {8, "notepad.exe"}, {9, "Brimlet.exe"},
                         {10, "Brimlet.exe.old"}};
    processes.quits_when_asked = {9};
    stop_other_copies(processes);
    // Process 9 quits when asked and so is not ended, while 7 has to be. Each process is dealt
    // with completely before the next one.
    EXPECT_EQ(processes.log, (std::vector<std::string>{"ask 7 5000", "end 7", "ask 9 5000"}));
}

}  // namespace
}  // namespace brimlet
