#include "web/page_bridge_request.h"

namespace brimlet {

std::optional<std::string> page_bridge_file(const std::vector<std::string>& arguments,
                                            const std::optional<std::string>& variable) {
    for (const std::string& argument : arguments) {
        if (!argument.starts_with(kPageBridgeSwitch)) continue;
        std::string file = argument.substr(kPageBridgeSwitch.size());
        if (!file.empty()) return file;
    }
    if (variable && !variable->empty()) return *variable;
    return std::nullopt;
}

}  // namespace brimlet
