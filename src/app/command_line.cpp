#include "app/command_line.h"

#include <string_view>

namespace brimlet {

bool is_activation_url(const std::string& argument) {
    constexpr std::string_view prefix = "brimlet:";
    if (argument.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = argument[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

StartupArguments read_startup_arguments(const std::vector<std::string>& arguments) {
    StartupArguments out;
    for (const std::string& a : arguments) {
        if (a == "--uninstall") out.uninstall = true;
        else if (a == "--login") out.login = true;
        else if (a == "--updated") out.updated = true;
        else if (a == "--updated-shown") out.updated_shown = true;
        else if (!out.activation_url && is_activation_url(a)) out.activation_url = a;
    }
    return out;
}

}  // namespace brimlet
