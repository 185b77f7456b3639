/*
 * Builds the toast descriptions for notices and arrange results. Most builders fill
 * ToastDescription by position: title, second line, icon ids, kind, optional button, seconds. A
 * new field in the middle of that type would therefore shift the values here. A plain notice is
 * instead split from its text and filled by name.
 */
#include "app/notices.h"

namespace brimlet {
namespace {

constexpr std::string_view kDetailSeparator = " \u00B7 ";

const char* toast_kind(NoticeKind kind) {
    switch (kind) {
        case NoticeKind::Applied: return "ok";
        case NoticeKind::Warn: return "warn";
        case NoticeKind::Info: break;
    }
    return "info";
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace

ToastDescription notice_toast(std::string_view text, NoticeKind kind) {
    ToastDescription toast;
    const std::size_t first_break = text.find('\n');
    // Without a line break, find returns npos and substr takes the whole text as the title.
    toast.title = std::string(text.substr(0, first_break));
    if (first_break != std::string_view::npos) {
        for (char c : text.substr(first_break + 1)) {
            if (c == '\n') toast.sub += kDetailSeparator;
            else toast.sub += c;
        }
    }
    toast.kind = toast_kind(kind);
    // A toast with a second line stays up longer, as there is more to read.
    toast.seconds = toast.sub.empty() ? 3.0 : 4.5;
    return toast;
}

ToastDescription demo_toast(const Arranged& report) {
    return {"That\u2019s Brimlet", "Your windows, put back right where you had them", report.apps, "ok",
            std::nullopt, 5.0};
}

ToastDescription arranged_toast(const Arranged& report) {
    const std::size_t n = report.window_count;
    std::string sub = std::to_string(n) + (n == 1 ? " window" : " windows") + " put in place";
    return {report.layout_name + " arranged", std::move(sub), report.apps, "ok", "undo", 7.0};
}

ToastDescription launch_failure_toast(const ArrangedAfterLaunch& report) {
    return {"Couldn't open " + join(report.failed_apps, ", "),
            "Everything else in " + report.layout_name + " is in place", {}, "warn", std::nullopt, 5.0};
}

ToastDescription undo_confirmation_toast() {
    return {"Windows put back", "Back to how they were before", {}, "undo", "redo", 7.0};
}

bool is_milestone(std::uint32_t arrange_count) {
    switch (arrange_count) {
        case 10: case 50: case 100: case 250: case 500: return true;
        // 2000 is a milestone, 1500 is not; the lower bound keeps out 0, which is also a multiple
        // of 1000.
        default: return arrange_count >= 1000 && arrange_count % 1000 == 0;
    }
}

ToastDescription milestone_toast(std::uint32_t arrange_count) {
    return {"Your windows, put back " + with_thousands_commas(arrange_count) + " times",
            "Thanks for letting Brimlet park them", {std::string(kOwnIconId)}, "ok", std::nullopt, 6.0};
}

std::string with_thousands_commas(std::uint32_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left form whole groups of three: 1234567 gets one with
        // 6 left and one with 3 left, giving 1,234,567. Testing i prevents a leading comma in
        // 123456.
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace brimlet
