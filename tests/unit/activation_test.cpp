// A "brimlet:" address that a web page hands the shell is all address: whatever quotes and
// switches it holds, none of them steers the program.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "support/activation_cases.h"
#include "support/fake_files.h"
#include "support/fake_processes.h"
#include "support/memory_registry.h"
#include "system/install_self.h"
#include "system/registrations.h"
#include "web/page_bridge_request.h"

namespace brimlet {
namespace {

using testing::FakeFiles;
using testing::FakeProcesses;
using testing::MemoryRegistry;

struct World {
    MemoryRegistry registry;
    FakeFiles files;
    FakeProcesses processes;
    Installation installation{registry, files, processes,
                              install_paths("C:\\Users\\Ann O'Neil\\AppData\\Local", "C:\\Users\\Ann O'Neil\\AppData\\Roaming")};
    World() { files.put_file(processes.self_path, "the downloaded copy"); }

    // The command the shell starts for the scheme, as this program registers it.
    std::string registered_command() {
        refresh_registrations(installation);
        return registry.text(std::string(kUrlSchemeKey) + "\\shell\\open\\command", "").value_or("");
    }
};

std::vector<std::string> with_program(const std::string& program, const std::vector<std::string>& rest) {
    std::vector<std::string> all{program};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

void expect_only_the_address(const StartupArguments& start, const std::string& address) {
    EXPECT_EQ(start.activation_url, address);
    EXPECT_FALSE(start.uninstall);
    EXPECT_FALSE(start.login);
    EXPECT_FALSE(start.updated);
    EXPECT_FALSE(start.updated_shown);
    EXPECT_EQ(page_bridge_file(start.switch_arguments, std::nullopt), std::nullopt);
}

TEST(Activation, TheShellsCommandLineIsOneAddressAndNoSwitchInItTakesEffect) {
    World w;
    const std::string registered = w.registered_command();
    ASSERT_EQ(registered, "\"" + w.installation.paths.installed_exe + "\" \"%1\"");
    for (const auto& c : testing::hostile_activations()) {
        SCOPED_TRACE(c.address);
        const std::string line = testing::shell_command_for(registered, c.address);
        StartupArguments start = read_startup_command(line, with_program(w.installation.paths.installed_exe, c.split));
        expect_only_the_address(start, c.address);
    }
}

TEST(Activation, TheInstallingCopyPassesTheAddressOnUnchangedAndStillAsNothingButAnAddress) {
    for (const auto& c : testing::hostile_activations()) {
        SCOPED_TRACE(c.address);
        World w;  // a copy outside the install folder, started for the address
        const std::string line = testing::shell_command_for("\"" + w.processes.self_path + "\" \"%1\"", c.address);
        StartupArguments start = read_startup_command(line, with_program(w.processes.self_path, c.split));
        ASSERT_TRUE(install_unless_installed(w.installation, passed_command_line(start),
                                             [](const std::string&, bool) { return false; }));
        ASSERT_EQ(w.processes.started.size(), 1u);
        const ProcessStart& relaunch = w.processes.started[0];
        EXPECT_EQ(relaunch.program, w.installation.paths.installed_exe);
        // The installed copy's line is the shell's own form, so it splits as the first one did.
        EXPECT_EQ(relaunch.arguments, "\"" + c.address + "\"");
        StartupArguments again = read_startup_command("\"" + relaunch.program + "\" " + relaunch.arguments,
                                                      with_program(relaunch.program, c.split));
        expect_only_the_address(again, c.address);
    }
}

TEST(Activation, OnlyALineWhoseFirstArgumentIsTheAddressIsReadAsOne) {
    struct Case {
        std::string line;
        std::vector<std::string> split;
        bool login;
        std::optional<std::string> address;
        std::optional<std::string> bridge;
    };
    const Case cases[] = {
        // Started by hand or by the program itself: switches as ever, the address among them.
        {R"(Brimlet.exe --login "brimlet:x y")", {"Brimlet.exe", "--login", "brimlet:x y"}, true, "brimlet:x y",
         std::nullopt},
        {R"("C:\B\Brimlet.exe" --page-bridge=C:\f.txt)", {R"(C:\B\Brimlet.exe)", R"(--page-bridge=C:\f.txt)"},
         false, std::nullopt, R"(C:\f.txt)"},
        {"Brimlet.exe xbrimlet:y --login", {"Brimlet.exe", "xbrimlet:y", "--login"}, true, std::nullopt,
         std::nullopt},
        // The address first, quoted or not, after any run of blanks; trailing blanks are not part of it.
        {"Brimlet.exe \t brimlet:a --login  ", {"Brimlet.exe", "brimlet:a", "--login"}, false, "brimlet:a --login",
         std::nullopt},
        {R"("C:\B\Brimlet.exe""Brimlet:q" --login)", {R"(C:\B\Brimlet.exe)", "Brimlet:q", "--login"}, false,
         R"(Brimlet:q" --login)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StartupArguments start = read_startup_command(c.line, c.split);
        EXPECT_EQ(start.login, c.login);
        EXPECT_EQ(start.activation_url, c.address);
        EXPECT_EQ(page_bridge_file(start.switch_arguments, std::nullopt), c.bridge);
    }
}

TEST(Activation, AStartThatIsNoActivationPassesItsArgumentsOnOneByOne) {
    StartupArguments start = read_startup_command(R"(Brimlet.exe --login "brimlet:a b")",
                                                  {"Brimlet.exe", "--login", "brimlet:a b"});
    EXPECT_EQ(passed_command_line(start), R"(--login "brimlet:a b")");
    EXPECT_EQ(passed_command_line(read_startup_command("Brimlet.exe", {"Brimlet.exe"})), "");
}

}  // namespace
}  // namespace brimlet
