#pragma once
// Building a command line that the system's own splitting (CommandLineToArgvW, the C runtime)
// turns back into exactly the arguments it was made from.
#include <string>
#include <vector>

namespace brimlet {

std::string quoted_argument(const std::string& argument);

// The arguments, each quoted as needed, joined with spaces.
std::string joined_arguments(const std::vector<std::string>& arguments);

}  // namespace brimlet
