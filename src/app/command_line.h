#pragma once
// The switches a start was given, read from the whole argument list (the program path too).
#include <optional>
#include <string>
#include <vector>

namespace brimlet {

struct StartupArguments {
    bool uninstall = false;
    bool login = false;
    bool updated = false;
    bool updated_shown = false;
    // The first argument starting with "brimlet:" in any letter case, exactly as written.
    std::optional<std::string> activation_url;

    bool quiet_start() const { return login || updated; }
    bool just_updated() const { return updated || updated_shown; }
    bool wait_for_old_instance() const { return updated || updated_shown; }
};

// Switches are whole, case-sensitive arguments; the URL prefix ignores letter case.
StartupArguments read_startup_arguments(const std::vector<std::string>& arguments);

bool is_activation_url(const std::string& argument);

}  // namespace brimlet
