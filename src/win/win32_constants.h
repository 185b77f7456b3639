#pragma once
// The Win32 flag and command values the portable desktop code passes through Win32Api. Spelled
// out here because <windows.h> exists only in the Windows build; win32_windows_win32.cpp checks
// them against the system headers.
#include <cstdint>

namespace brimlet::win32 {

// SetWindowPos flags.
inline constexpr std::uint32_t swp_no_size = 0x0001;
inline constexpr std::uint32_t swp_no_move = 0x0002;
inline constexpr std::uint32_t swp_no_z_order = 0x0004;
inline constexpr std::uint32_t swp_no_activate = 0x0010;
inline constexpr std::uint32_t swp_no_owner_z_order = 0x0200;
inline constexpr std::uint32_t swp_async_window_pos = 0x4000;

// ShowWindow commands.
inline constexpr int sw_show_maximized = 3;
inline constexpr int sw_show_no_activate = 4;
inline constexpr int sw_restore = 9;

// Extended window styles.
inline constexpr std::uint64_t ws_ex_topmost = 0x00000008;

}  // namespace brimlet::win32
