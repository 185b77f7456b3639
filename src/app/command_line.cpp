/*
 * Reads a start's raw command line into StartupArguments and writes it back as text for another
 * copy. read_startup_command tries the line as an activation address first and looks for switches
 * only if that fails, so an address containing "--uninstall" sets no flag. passed_command_line
 * tells the two kinds apart by switch_arguments being empty.
 */
#include "app/command_line.h"

#include "system/command_line_text.h"

namespace brimlet {
namespace {

constexpr std::string_view kPrefix = "brimlet:";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool is_activation_url(std::string_view argument) {
    if (argument.size() < kPrefix.size()) return false;
    for (std::size_t i = 0; i < kPrefix.size(); ++i) {
        char c = argument[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // Only the argument is folded, ASCII letters alone, so kPrefix itself must stay lower
        // case.
        if (c != kPrefix[i]) return false;
    }
    return true;
}

StartupArguments read_startup_arguments(const std::vector<std::string>& arguments) {
    StartupArguments out;
    out.switch_arguments = arguments;
    for (const std::string& a : arguments) {
        if (a == "--uninstall") out.uninstall = true;
        else if (a == "--login") out.login = true;
        else if (a == "--updated") out.updated = true;
        else if (a == "--updated-shown") out.updated_shown = true;
        else if (!out.activation_url && is_activation_url(a)) out.activation_url = a;
    }
    return out;
}

std::string_view command_line_after_program(std::string_view line) {
    std::size_t end = 0;
    if (!line.empty() && line[0] == '"') {
        end = line.find('"', 1);
        // A quote that is never closed makes the whole line the program name, leaving an empty
        // rest. For `"a b" --login` the closing quote is at 4, end becomes 5, the blank moves it
        // to 6, and "--login" is returned.
        end = end == std::string_view::npos ? line.size() : end + 1;
    } else {
        while (end < line.size() && !is_blank(line[end])) ++end;
    }
    while (end < line.size() && is_blank(line[end])) ++end;
    return line.substr(end);
}

std::optional<std::string> activation_address(std::string_view rest) {
    while (!rest.empty() && is_blank(rest.back())) rest.remove_suffix(1);
    const bool quoted = !rest.empty() && rest.front() == '"';
    if (quoted) rest.remove_prefix(1);
    if (!is_activation_url(rest)) return std::nullopt;
    // The prefix check above has proved rest non-empty, so back() is valid. A missing closing
    // quote is accepted.
    if (quoted && rest.back() == '"') rest.remove_suffix(1);
    return std::string(rest);
}

StartupArguments read_startup_command(std::string_view command_line, const std::vector<std::string>& arguments) {
    if (auto address = activation_address(command_line_after_program(command_line))) {
        StartupArguments out;
        out.activation_url = std::move(address);
        return out;
    }
    return read_startup_arguments(arguments);
}

std::string passed_command_line(const StartupArguments& start) {
    // Quoted as the shell quotes it, not escaped: the other copy takes the address back the
    // same way this one did.
    if (start.activation_url && start.switch_arguments.empty()) return "\"" + *start.activation_url + "\"";
    const auto& all = start.switch_arguments;
    // The program path is skipped; the empty check keeps begin() + 1 from passing the end.
    return joined_arguments(std::vector<std::string>(all.begin() + (all.empty() ? 0 : 1), all.end()));
}

}  // namespace brimlet
