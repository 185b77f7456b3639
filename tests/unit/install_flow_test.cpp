/*
 * Runs installing, start at login and uninstalling from end to end against an in-memory registry,
 * file system and process list. A World ties the three fakes to one Installation; a test prepares
 * the fakes, calls one flow, and then reads from the same fakes what was written, asked, started
 * or deleted. The process log keeps its entries in order, which is how the tests pin the sequence
 * of steps. Failures are planted per path or key beforehand, and message boxes are replaced by
 * functions that record their text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/fake_files.h"
#include "support/fake_processes.h"
#include "support/memory_registry.h"
#include "system/install_self.h"
#include "system/registry_values.h"
#include "system/settings.h"
#include "system/start_at_login.h"
#include "system/uninstall.h"

namespace brimlet {
namespace {

using testing::FakeFiles;
using testing::FakeProcesses;
using testing::MemoryRegistry;

constexpr char kLocal[] = "C:\\Users\\Ann\\AppData\\Local";
constexpr char kFolder[] = "C:\\Users\\Ann\\AppData\\Local\\Programs\\Brimlet";
constexpr char kExe[] = "C:\\Users\\Ann\\AppData\\Local\\Programs\\Brimlet\\Brimlet.exe";
constexpr char kDownloaded[] = "C:\\Users\\Ann\\Downloads\\Brimlet.exe";
constexpr char kShortcut[] = "C:\\Users\\Ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Brimlet.lnk";

// The state of one machine, fresh for each scenario. The Installation works on the fakes beside
// it, so a test sees its changes through registry, files and processes. It is declared last
// because members are built in the order of declaration, and it needs the three fakes first.
// Passing nullopt for local stands for an unset LOCALAPPDATA and makes the install folder
// relative.
struct World {
    explicit World(std::optional<std::string> local = kLocal)
        : installation{registry, files, processes, install_paths(local, "C:\\Users\\Ann\\AppData\\Roaming")} {
        // The program file that gets installed. Its 3,000 bytes also decide the size that is
        // registered.
        files.put_file(kDownloaded, std::string(3000, 'n'));
    }
    MemoryRegistry registry;
    FakeFiles files;
    FakeProcesses processes;
    Installation installation;
};

TEST(InstallSelf, CopiesRegistersAndStartsTheInstalledCopyWithTheSameArguments) {
    World w;
    // Just 42 is asked to quit: 100 stands for the process doing the install, which must not end
    // itself.
    w.processes.running = {{100, "Brimlet.exe"}, {42, "Brimlet.exe"}};
    w.processes.quits_when_asked = {42};
    w.files.put_file(kShortcut, "an old shortcut");
    auto error = install_self(w.installation, "--login \"brimlet:open this\"");
    ASSERT_FALSE(error) << *error;

    EXPECT_TRUE(w.files.has_folder(kFolder));
    EXPECT_EQ(w.files.file(kExe), std::string(3000, 'n'));
    // The other copy is asked to quit (it does) and given time to let go of the file before it
    // is replaced.
    EXPECT_EQ(w.processes.log, (std::vector<std::string>{"ask 42 5000", "sleep 400", std::string("start ") + kExe}));
    ASSERT_EQ(w.processes.started.size(), 1u);
    // The arguments travel as one string that is already quoted, so the inner quotes must arrive
    // unchanged.
    EXPECT_EQ(w.processes.started[0], (ProcessStart{kExe, "--login \"brimlet:open this\"", false, false}));
    // Everything points at the installed copy, not the one that was started.
    EXPECT_EQ(w.registry.text(kUninstallKey, "UninstallString"), std::string("\"") + kExe + "\" --uninstall");
    // The size is in whole kilobytes, rounded down: 3000 / 1024 gives 2.
    EXPECT_EQ(w.registry.dword(kUninstallKey, "EstimatedSize"), 2u);
    ASSERT_EQ(w.files.shortcuts_written.size(), 1u);  // rewritten although it existed
    EXPECT_EQ(w.files.shortcuts_written[0].target, kExe);
}

TEST(InstallSelf, TheInstalledCopyGetsTheLoaderThisOneCarriesNeverTheOneBesideIt) {
    const std::string beside = "C:\\Users\\Ann\\Downloads\\WebView2Loader.dll";
    const std::string installed = std::string(kFolder) + "\\WebView2Loader.dll";
    {
        World w;
        w.installation.webview_loader = "MZ carried";
        w.files.put_file(beside, "MZ planted");
        // An older loader is already in place, so this also shows that it gets replaced.
        w.files.put_file(installed, "MZ an older version");
        ASSERT_FALSE(install_self(w.installation, ""));
        EXPECT_EQ(w.files.file(installed), "MZ carried");
        EXPECT_EQ(w.files.file(beside), "MZ planted");
        // The file beside the program is not even read, so its content cannot reach the install
        // folder.
        EXPECT_EQ(std::count(w.files.reads.begin(), w.files.reads.end(), beside), 0);
    }
    {
        World w;  // a build without a loader installs without one
        w.files.put_file(beside, "MZ planted");
        ASSERT_FALSE(install_self(w.installation, ""));
        EXPECT_FALSE(w.files.exists(installed));
    }
    {
        World w;
        w.installation.webview_loader = "MZ carried";
        // Failing the .new name is enough to end the install, so the loader passes through that
        // name on the way to its final one. The installed copy must not start without the loader
        // it was meant to get.
        w.files.fail(installed + ".new", 5);
        EXPECT_EQ(install_self(w.installation, ""), system_error_text(5));
        EXPECT_TRUE(w.processes.started.empty());
    }
}

TEST(InstallSelf, EachFailureEndsTheFlowWithTheSystemsText) {
    {
        World w;
        // The folder comes first: when it cannot be made, no other copy has been asked to quit yet
        // and nothing is started.
        w.files.fail(kFolder, 5);
        EXPECT_EQ(install_self(w.installation, ""), system_error_text(5));
        EXPECT_TRUE(w.processes.log.empty());
    }
    {
        World w;
        w.files.fail(kExe, 32);  // the running installed copy would not let go
        EXPECT_EQ(install_self(w.installation, ""), system_error_text(32));
        EXPECT_TRUE(w.processes.started.empty());
        // Registering comes after the copy, so a failed copy leaves no uninstall entry for a
        // program that is not there.
        EXPECT_FALSE(w.registry.has_key(kUninstallKey));
    }
    {
        World w;
        // Without its own path this copy does not know which file to install.
        w.processes.self_path_error = 122;
        EXPECT_EQ(install_self(w.installation, ""), system_error_text(122));
        EXPECT_TRUE(w.processes.started.empty());
    }
    {
        // Not starting the installed copy is a failure too: this copy must then keep running.
        World w;
        w.processes.start_error = 193;
        EXPECT_EQ(install_self(w.installation, ""), system_error_text(193));
    }
}

TEST(InstallSelf, RefusesARelativeInstallFolder) {
    // With LOCALAPPDATA unset the folder would be Programs\Brimlet, which depends on the current
    // directory. The refusal comes before any copy is asked to quit or any folder is made, and its
    // text names the variable to look at.
    World w(std::nullopt);
    auto error = install_self(w.installation, "");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("LOCALAPPDATA"), std::string::npos);
    EXPECT_TRUE(w.processes.log.empty());
    EXPECT_FALSE(w.files.has_folder("Programs\\Brimlet"));
}

TEST(RunningInstalledCopy, ComparesTheRunningPathWithTheInstalledOne) {
    World w;
    EXPECT_FALSE(running_installed_copy(w.installation));
    // Case and the direction of the slashes do not count when the paths are compared.
    w.processes.self_path = "c:/users/ann/appdata/local/programs/brimlet/BRIMLET.EXE";
    EXPECT_TRUE(running_installed_copy(w.installation));
    // A path that cannot be read counts as not installed.
    w.processes.self_path_error = 5;
    EXPECT_FALSE(running_installed_copy(w.installation));
}

TEST(InstallUnlessInstalled, TheInstalledCopyRunsOnAndAnyOtherHandsOverOrSaysWhyNot) {
    // Shared by the three blocks below, so their order matters: the first two must leave it empty
    // for boxes[0] to be the message of the third.
    std::vector<std::pair<std::string, bool>> boxes;
    MessageBoxFn box = [&](const std::string& text, bool ask) {
        boxes.emplace_back(text, ask);
        return true;
    };
    {
        World w;
        w.processes.self_path = kExe;
        EXPECT_FALSE(install_unless_installed(w.installation, "--login", box));
        EXPECT_TRUE(w.processes.log.empty());  // never installs again
    }
    {
        World w;
        // True tells the caller that the installed copy has taken over and this one should end;
        // false means carry on running here.
        EXPECT_TRUE(install_unless_installed(w.installation, "--login", box));
        EXPECT_EQ(w.processes.started.size(), 1u);
        EXPECT_TRUE(boxes.empty());
    }
    {
        World w;
        w.files.fail(kExe, 5);
        // After a failed install the user is told why, and this copy carries on. The false in the
        // recorded pair marks a plain message, not a question.
        EXPECT_FALSE(install_unless_installed(w.installation, "", box));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], std::make_pair("Brimlet couldn\u2019t install itself:\n\n" + system_error_text(5), false));
    }
}

TEST(StartAtLogin, OnWritesTheQuotedInstalledPathWithLoginAndOffDeletesIt) {
    World w;  // running from Downloads: the entry still names the installed copy
    EXPECT_FALSE(is_start_at_login(w.registry));
    EXPECT_EQ(set_start_at_login(w.registry, w.installation.paths, true), std::nullopt);
    // The quotes keep a path with spaces together as one argument, and --login follows outside
    // them.
    EXPECT_EQ(w.registry.text(kRunKey, "Brimlet"), std::string("\"") + kExe + "\" --login");
    EXPECT_TRUE(is_start_at_login(w.registry));
    EXPECT_EQ(set_start_at_login(w.registry, w.installation.paths, false), std::nullopt);
    EXPECT_FALSE(w.registry.value(kRunKey, "Brimlet"));
    EXPECT_FALSE(is_start_at_login(w.registry));
    // Off again, with nothing to delete, is fine.
    EXPECT_EQ(set_start_at_login(w.registry, w.installation.paths, false), std::nullopt);
    // No registry key may be left open, whichever way the calls went.
    EXPECT_EQ(w.registry.open_handles(), 0);
}

TEST(StartAtLogin, IsOnWhenTheValueIsAnyTextAndOffOtherwise) {
    struct Case {
        RegistryData data;
        bool on;
    };
    // The type of the value decides, not its text: both string types count as on even when they
    // name another program, and a number does not.
    const Case cases[] = {
        {{reg::kSz, text_value_bytes("something else")}, true},
        {{reg::kExpandSz, text_value_bytes("%LOCALAPPDATA%\\x.exe")}, true},
        {{reg::kDword, std::string(4, '\1')}, false},
    };
    for (const Case& c : cases) {
        MemoryRegistry registry;
        registry.put(kRunKey, "Brimlet", c.data);
        EXPECT_EQ(is_start_at_login(registry), c.on);
    }
}

TEST(StartAtLogin, TurningOnReportsTheErrorOfTheKeyOrTheWrite) {
    World w;
    w.registry.fail_writing(kRunKey, 5);
    EXPECT_EQ(set_start_at_login(w.registry, w.installation.paths, true), system_error_text(5));
    // The write failure from above is still planted. That 1314 is reported now, and not 5, shows
    // that the key is opened before anything is written.
    w.registry.fail_opening(kRunKey, 1314);
    EXPECT_EQ(set_start_at_login(w.registry, w.installation.paths, true), system_error_text(1314));
    // Turning off never fails.
    EXPECT_EQ(set_start_at_login(w.registry, w.installation.paths, false), std::nullopt);
    // A key that cannot be opened reads as off.
    EXPECT_FALSE(is_start_at_login(w.registry));
}

TEST(StartAtLogin, RefusesToRegisterARelativePath) {
    World w(std::nullopt);
    EXPECT_TRUE(set_start_at_login(w.registry, w.installation.paths, true));
    // The refusal comes before the key is created, so not even an empty key is left behind.
    EXPECT_FALSE(w.registry.has_key(kRunKey));
}

// Records each message box with its text and whether it was a question. The function from fn()
// points back at this object, so the object must stay where it is for as long as the function is
// in use. Questions get the answer set here; plain messages get true.
struct Boxes {
    bool answer = true;
    std::vector<std::pair<std::string, bool>> shown;
    MessageBoxFn fn() {
        return [this](const std::string& text, bool ask) {
            shown.emplace_back(text, ask);
            return ask ? answer : true;
        };
    }
};

// Builds the state of an installed program without calling install_self, so the process log and
// the list of started programs are still empty when a test begins. In a World with a relative
// install folder the login entry is refused, and that result is ignored here.
void install_everything(World& w) {
    // A number 1 in little-endian bytes. The length is given because the text would otherwise end
    // at the first NUL.
    w.registry.put(kSettingsKey, "TourDone", {reg::kDword, std::string("\1\0\0\0", 4)});
    refresh_registrations(w.installation);
    set_start_at_login(w.registry, w.installation.paths, true);
    w.files.put_file(kExe, "exe");
}

TEST(Uninstall, RemovesTheRegistrationsAndTheFolderButKeepsTheSettings) {
    World w;
    install_everything(w);
    // 55 is not listed in quits_when_asked, so asking it has no effect and it has to be ended.
    w.processes.running = {{100, "Brimlet.exe"}, {55, "Brimlet.exe"}};
    Boxes boxes;
    uninstall(w.installation, boxes.fn());

    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0], std::make_pair(std::string(kUninstallQuestion), true));
    EXPECT_EQ(boxes.shown[1], std::make_pair(std::string("Brimlet has been removed."), false));
    EXPECT_FALSE(is_start_at_login(w.registry));
    EXPECT_FALSE(w.registry.has_key(kUrlSchemeKey));
    EXPECT_FALSE(w.registry.has_key(kUninstallKey));
    EXPECT_TRUE(w.registry.value(kSettingsKey, "TourDone"));
    EXPECT_FALSE(w.files.shortcut(kShortcut));
    // A copy that does not quit when asked is ended.
    ASSERT_GE(w.processes.log.size(), 2u);
    EXPECT_EQ(w.processes.log[0], "ask 55 5000");
    EXPECT_EQ(w.processes.log[1], "end 55");
    ASSERT_EQ(w.processes.started.size(), 1u);
    // A running program file cannot be deleted, so a separate cmd does it: it waits two seconds
    // for this process to end, then removes the folder and its contents. /v:off keeps an
    // exclamation mark in the path literal, and the quotes keep spaces together.
    EXPECT_EQ(w.processes.started[0],
              (ProcessStart{"C:\\Windows\\system32\\cmd.exe",
                            std::string("/v:off /c timeout /t 2 /nobreak >nul & rmdir /s /q \"") + kFolder + "\"",
                            true, false}));
}

TEST(Uninstall, ACancelChangesNothing) {
    World w;
    install_everything(w);
    Boxes boxes;
    boxes.answer = false;
    uninstall(w.installation, boxes.fn());
    // The question is the single box shown; a cancel brings no closing message.
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(is_start_at_login(w.registry));
    EXPECT_TRUE(w.registry.has_key(kUninstallKey));
    EXPECT_TRUE(w.files.shortcut(kShortcut));
    EXPECT_TRUE(w.processes.log.empty());
}

TEST(Uninstall, LeavesAFolderItCannotSafelyDeleteAndSaysSo) {
    // The first gives a relative folder, the second a percent sign that cmd could expand. Neither
    // path may reach rmdir, so no cmd is started.
    for (std::optional<std::string> local : {std::optional<std::string>(), std::optional<std::string>("C:\\Users\\50%off\\AppData\\Local")}) {
        World w(local);
        install_everything(w);
        Boxes boxes;
        uninstall(w.installation, boxes.fn());
        EXPECT_TRUE(w.processes.started.empty()) << local.value_or("(unset)");
        ASSERT_EQ(boxes.shown.size(), 2u);
        // rfind with position 0 tests that the text starts with these words; the reason that
        // follows may differ.
        EXPECT_EQ(boxes.shown[1].first.rfind("Brimlet has been removed.\n\nIts folder was left in place", 0), 0u)
            << boxes.shown[1].first;
        // The message names the folder, so the user can find it and remove it by hand.
        EXPECT_NE(boxes.shown[1].first.find(w.installation.paths.install_folder), std::string::npos);
    }
}

TEST(Uninstall, EveryStepIsTriedWhateverFailedBefore) {
    World w;
    install_everything(w);
    w.files.fail(kShortcut, 5);
    w.registry.fail_opening(kRunKey, 5);
    Boxes boxes;
    uninstall(w.installation, boxes.fn());
    // The list holds the attempt even though this deletion was set to fail.
    EXPECT_EQ(w.files.deleted, (std::vector<std::string>{kShortcut}));
    EXPECT_FALSE(w.registry.has_key(kUrlSchemeKey));
    EXPECT_FALSE(w.registry.has_key(kUninstallKey));
    // The folder removal still starts after both failures.
    EXPECT_EQ(w.processes.started.size(), 1u);
}

}  // namespace
}  // namespace brimlet
