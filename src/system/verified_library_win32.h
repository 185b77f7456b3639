#pragma once
// Loading a library only by its full path and only with the bytes the program expects of it.
#include <string>
#include <string_view>

namespace brimlet {

// From now on, a library named without a path is looked for in System32 alone: not in the
// folder the program was started from (a Downloads folder) nor in the current one. Done before
// the program loads anything.
bool restrict_library_search();

struct LoadedLibrary {
    void* module = nullptr;  // the HMODULE; nothing on failure
    std::string error;       // why not, for the debugger output
};

// Loads the file at `path` when it holds exactly `expected`. The file is held open against
// writers from the comparison until it is loaded, so what is loaded is what was compared; its
// own dependencies come from System32.
LoadedLibrary load_library_if_identical(const std::string& path, std::string_view expected);

}  // namespace brimlet
