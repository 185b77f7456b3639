// Win32Api: monitors and the display configuration.
#include "win/win32_api_impl.h"

#include <windows.h>

#include "win/win32_api_util_win32.h"

namespace brimlet {

using namespace win32;

namespace {

static_assert(sizeof(MONITORINFOEXW) == 104 && sizeof(DISPLAYCONFIG_SOURCE_DEVICE_NAME) == 84 &&
              sizeof(DISPLAYCONFIG_TARGET_DEVICE_NAME) == 420);

// A fixed-size text field of a system structure.
template <std::size_t N> std::string text_field(const WCHAR (&field)[N]) { return text_of({field, N}); }

BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        reinterpret_cast<std::vector<MonitorInfo>*>(list)->push_back(
            {reinterpret_cast<MonitorHandle>(monitor), text_field(info.szDevice), from_rect(info.rcMonitor),
             from_rect(info.rcWork), (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    return TRUE;
}

DISPLAYCONFIG_DEVICE_INFO_HEADER device_info_header(DISPLAYCONFIG_DEVICE_INFO_TYPE type, UINT32 size,
                                                    std::uint32_t adapter_low, std::int32_t adapter_high,
                                                    std::uint32_t id) {
    DISPLAYCONFIG_DEVICE_INFO_HEADER header{};
    header.type = type;
    header.size = size;
    header.adapterId.LowPart = adapter_low;
    header.adapterId.HighPart = adapter_high;
    header.id = id;
    return header;
}

}  // namespace

std::vector<MonitorInfo> Win32ApiImpl::monitors() {
    std::vector<MonitorInfo> list;
    EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&list));
    return list;
}

std::optional<std::vector<DisplayPathIds>> Win32ApiImpl::active_display_paths() {
    UINT32 path_count = 0, mode_count = 0;
    if (GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &path_count, &mode_count) != ERROR_SUCCESS) return std::nullopt;
    std::vector<DISPLAYCONFIG_PATH_INFO> paths(path_count);
    std::vector<DISPLAYCONFIG_MODE_INFO> modes(mode_count);
    if (QueryDisplayConfig(QDC_ONLY_ACTIVE_PATHS, &path_count, paths.data(), &mode_count, modes.data(), nullptr) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    paths.resize(path_count);
    std::vector<DisplayPathIds> ids;
    for (const DISPLAYCONFIG_PATH_INFO& p : paths) {
        ids.push_back({p.sourceInfo.adapterId.LowPart, p.sourceInfo.adapterId.HighPart, p.sourceInfo.id,
                       p.targetInfo.adapterId.LowPart, p.targetInfo.adapterId.HighPart, p.targetInfo.id});
    }
    return ids;
}

std::optional<std::string> Win32ApiImpl::source_gdi_name(const DisplayPathIds& path) {
    DISPLAYCONFIG_SOURCE_DEVICE_NAME request{};
    request.header = device_info_header(DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME, sizeof request,
                                        path.source_adapter_low, path.source_adapter_high, path.source_id);
    if (DisplayConfigGetDeviceInfo(&request.header) != ERROR_SUCCESS) return std::nullopt;
    return text_field(request.viewGdiDeviceName);
}

std::optional<DisplayTargetName> Win32ApiImpl::target_name(const DisplayPathIds& path) {
    DISPLAYCONFIG_TARGET_DEVICE_NAME request{};
    request.header = device_info_header(DISPLAYCONFIG_DEVICE_INFO_GET_TARGET_NAME, sizeof request,
                                        path.target_adapter_low, path.target_adapter_high, path.target_id);
    if (DisplayConfigGetDeviceInfo(&request.header) != ERROR_SUCCESS) return std::nullopt;
    return DisplayTargetName{static_cast<std::uint32_t>(request.outputTechnology),
                             text_field(request.monitorFriendlyDeviceName), text_field(request.monitorDevicePath)};
}

}  // namespace brimlet
