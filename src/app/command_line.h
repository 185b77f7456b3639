#pragma once
// What a start was asked to do. A start through the "brimlet:" scheme carries only its address;
// any other start is read for switches from its whole argument list (the program path too).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimlet {

struct StartupArguments {
    bool uninstall = false;
    bool login = false;
    bool updated = false;
    bool updated_shown = false;
    // The address of a "brimlet:" activation, exactly as written.
    std::optional<std::string> activation_url;
    // The arguments switches were read from, the program path first; empty for an activation,
    // whose text is all address.
    std::vector<std::string> switch_arguments;

    bool quiet_start() const { return login || updated; }
    bool just_updated() const { return updated || updated_shown; }
    bool wait_for_old_instance() const { return updated || updated_shown; }
};

// Switches are whole, case-sensitive arguments; the URL prefix ignores letter case, and the
// first argument that has it is kept.
StartupArguments read_startup_arguments(const std::vector<std::string>& arguments);

bool is_activation_url(std::string_view argument);

// The command line after the program's name, which the system reads up to the next quote when
// it begins with one, else up to the first space or tab.
std::string_view command_line_after_program(std::string_view command_line);

// The shell starts an activation by putting the address, unescaped, in place of "%1" in the
// registered `"…\Brimlet.exe" "%1"`: whatever quotes and switches the address holds, the rest
// of the line is the address inside that one pair of quotes. Nothing when the line after the
// program does not begin with the prefix.
std::optional<std::string> activation_address(std::string_view after_program);

// A whole start: `command_line` as the process got it and `arguments` as the system split it.
// An activation reads no switch at all.
StartupArguments read_startup_command(std::string_view command_line, const std::vector<std::string>& arguments);

// The command line after the program with which another copy reads this same start: the
// address as the shell passes it, or the arguments quoted one by one.
std::string passed_command_line(const StartupArguments& start);

}  // namespace brimlet
