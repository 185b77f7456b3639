#pragma once
// Plain records that the Win32 edge hands to the portable desktop code. Texts are UTF-8,
// already cut at their first NUL, with unpaired surrogates replaced by U+FFFD.
#include <cstdint>
#include <string>

#include "engine/desktop_types.h"

namespace brimlet {

using MonitorHandle = std::uintptr_t;

struct MonitorInfo {
    MonitorHandle handle = 0;
    std::string device_name;  // such as \\.\DISPLAY1
    PixelRect frame;          // rcMonitor
    PixelRect work_area;      // rcWork
    bool primary = false;
};

// What identifies one active display path for the device-info requests.
struct DisplayPathIds {
    std::uint32_t source_adapter_low = 0;
    std::int32_t source_adapter_high = 0;
    std::uint32_t source_id = 0;
    std::uint32_t target_adapter_low = 0;
    std::int32_t target_adapter_high = 0;
    std::uint32_t target_id = 0;
};

struct DisplayTargetName {
    std::uint32_t output_technology = 0;
    std::string friendly_name;
    std::string device_path;
};

struct StockIcon {
    std::string path;
    int index = 0;
};

}  // namespace brimlet
