/*
 * Takes this process's command line from Windows and splits it, handing the text on through
 * from_wide.
 */
#include "app/command_line_win32.h"

#include <windows.h>
#include <shellapi.h>

#include "text/utf16.h"

namespace brimlet {

std::vector<std::string> split_command_line(const std::wstring& command_line) {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(command_line.c_str(), &count);
    if (!split) return arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(from_wide(split[i]));
    // The pointers and their strings are one block, so this single call frees both, after the
    // copies are made.
    LocalFree(split);
    return arguments;
}

std::vector<std::string> process_arguments() { return split_command_line(GetCommandLineW()); }

std::string process_command_line() { return from_wide(GetCommandLineW()); }

}  // namespace brimlet
