#include <string>

#include "system/processes.h"

namespace brimlet {

// The native build only runs tests; Windows' own messages come from system_error_text in
// processes_win32.cpp.
std::string system_error_text(std::uint32_t code) { return "Error " + std::to_string(code) + "."; }

}  // namespace brimlet
