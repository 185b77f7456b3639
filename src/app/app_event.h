#pragma once
// Everything that happens to the running program arrives as one AppEvent.
#include <cstdint>
#include <string>
#include <variant>

#include "engine/follow_up.h"
#include "system/update_work.h"

namespace brimlet {

struct PageMessage { std::string json; };
struct ToastMessage { std::string json; };
struct TrayClick {};
struct MenuChoice { std::string id; };
struct Shortcut { std::uint32_t id = 0; };
struct DisplayChanged {};
struct Woke {};
struct HandOver { std::string text; };
struct Timer { std::uint8_t id = 0; };
struct ShowMain {};
// The toast window's view failed after it was made: from now on there is no toast.
struct ToastViewLost {};
// What an update worker thread found: the feed of a check, or the verified file of a download.
struct UpdateResult { std::variant<CheckResult, DownloadResult> result; };

using AppEvent = std::variant<PageMessage, ToastMessage, TrayClick, MenuChoice, Shortcut,
                              DisplayChanged, Woke, HandOver, FollowUp, Timer, ShowMain, UpdateResult,
                              ToastViewLost>;

// The program's own hotkey ids.
inline constexpr std::uint32_t kShortcutApplyForScreens = 0x0209001E;
inline constexpr std::uint32_t kShortcutOpen = 0x0209001F;
inline constexpr std::uint32_t kShortcutSave = 0x02090025;
// Ctrl+Alt+Shift+Z: presses the toast's Undo or Redo button, the keyboard's way to a window that
// never takes the focus. Registered only while such a toast is up.
inline constexpr std::uint32_t kShortcutToastAction = 0x0209002C;

inline constexpr std::uint64_t kSettleDelayMs = 3000;

}  // namespace brimlet
