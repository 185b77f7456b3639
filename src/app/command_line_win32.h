#pragma once
#include <string>
#include <vector>

namespace brimlet {

// A command line split by the system's own rules (CommandLineToArgvW), as UTF-8.
std::vector<std::string> split_command_line(const std::wstring& command_line);

// This process's arguments, the program path first.
std::vector<std::string> process_arguments();

// This process's command line as it was given, program path and all.
std::string process_command_line();

}  // namespace brimlet
