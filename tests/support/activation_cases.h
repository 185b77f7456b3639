#pragma once
// Addresses a web page can make the shell start Brimlet with, and what the system's splitting
// makes of the command line the shell builds from them: the registered command with the address
// put, unescaped, in place of "%1".
#include <string>
#include <vector>

namespace brimlet::testing {

struct ActivationCase {
    std::string address;
    // The split after the program path (Windows tests confirm it with the system's own).
    std::vector<std::string> split;
};

inline const std::vector<ActivationCase>& hostile_activations() {
    static const std::vector<ActivationCase> cases = {
        {R"(brimlet:x" --uninstall "y)", {"brimlet:x", "--uninstall", "y"}},
        {R"(brimlet:x" --page-bridge=C:\Users\Public\leak.txt "y)",
         {"brimlet:x", R"(--page-bridge=C:\Users\Public\leak.txt)", "y"}},
        {R"(brimlet:x" --login --updated --updated-shown "y)",
         {"brimlet:x", "--login", "--updated", "--updated-shown", "y"}},
        // The prefix in any case; a switch that closes the line, its quote left open.
        {R"(BRIMLET:X" --uninstall)", {"BRIMLET:X", "--uninstall"}},
        {R"(brimlet:a" -- "--uninstall)", {"brimlet:a", "--", "--uninstall"}},
        // Backslashes before a quote: escaped ones keep it inside, doubled ones let it close.
        {R"(brimlet:x\" --uninstall \"y)", {R"(brimlet:x" --uninstall "y)"}},
        {R"(brimlet:x\\" --uninstall "y)", {R"(brimlet:x\)", "--uninstall", "y"}},
        // Harmless forms stay what they were.
        {"brimlet:open my layout -- --login", {"brimlet:open my layout -- --login"}},
        {"brimlet:", {"brimlet:"}},
        {"brimlet://open/Büro?x=1&y=%22", {"brimlet://open/Büro?x=1&y=%22"}},
    };
    return cases;
}

// What the shell does with the registered command.
inline std::string shell_command_for(const std::string& registered, const std::string& address) {
    std::string line = registered;
    std::size_t at = line.find("%1");
    if (at != std::string::npos) line.replace(at, 2, address);
    return line;
}

}  // namespace brimlet::testing
