/*
 * Looks a variable up with getenv; an unset one gives nullopt, an empty one an empty string.
 */
#include "system/environment.h"

#include <cstdlib>

namespace brimlet {

std::optional<std::string> environment_variable(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

}  // namespace brimlet
