#pragma once
// The words, marks, buttons and durations of what the program reports, in the main page or in
// the toast.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/effect.h"
#include "web/toast.h"

namespace brimlet {

// The program's own icon id; the icon route answers it with Brimlet's icon.
inline constexpr std::string_view kOwnIconId = "app.brimlet.Brimlet";

// A notice outside the main window: the first line as title, the others joined with " · ".
ToastDescription notice_toast(std::string_view text, NoticeKind kind);

// The first-run demonstration's toast.
ToastDescription demo_toast(const Arranged& report);
// "<name> arranged", with Undo.
ToastDescription arranged_toast(const Arranged& report);
ToastDescription launch_failure_toast(const ArrangedAfterLaunch& report);
ToastDescription undo_confirmation_toast();

// 10, 50, 100, 250, 500 and every multiple of 1,000.
bool is_milestone(std::uint32_t arrange_count);
ToastDescription milestone_toast(std::uint32_t arrange_count);
// Digits in groups of three with commas: 1,000.
std::string with_thousands_commas(std::uint32_t n);

}  // namespace brimlet
