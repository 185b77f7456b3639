#pragma once
// Whether the page bridge was asked for, and where its address goes: the switch
// "--page-bridge=FILE" or the environment variable BRIMLET_PAGE_BRIDGE=FILE (the switch wins).
// The bridge is used only when the web view cannot be made.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimlet {

inline constexpr std::string_view kPageBridgeSwitch = "--page-bridge=";
inline constexpr char kPageBridgeVariable[] = "BRIMLET_PAGE_BRIDGE";

// The file named, or nothing when the bridge was not asked for (an empty name asks for nothing).
std::optional<std::string> page_bridge_file(const std::vector<std::string>& arguments,
                                            const std::optional<std::string>& variable);

}  // namespace brimlet
