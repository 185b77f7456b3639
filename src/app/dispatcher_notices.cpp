// Carrying out notices and arrangement reports: in the main page when the user is looking at
// it, otherwise in the toast.
#include "app/dispatcher.h"
#include "app/notices.h"
#include "system/settings.h"
#include "web/page_scripts.h"

namespace brimlet {

void Dispatcher::notify(const std::string& text, NoticeKind kind) {
    const char* kind_name = notice_kind_name(kind);
    if (shell_.main_window_visible() && shell_.main_window_active()) {
        send_to_page(notify_message(text, kind_name, false));
        return;
    }
    if (state_.toast) state_.toast->show_toast(notice_toast(text, kind));
    // Without a toast the page is the only place left to show it, so it is not sent as silent.
    send_to_page(notify_message(text, kind_name, state_.toast != nullptr));
}

void Dispatcher::report_arranged(const Arranged& report) {
    if (!state_.toast) return;
    if (report.reason == "demo") {
        state_.toast->replace_toasts(demo_toast(report));
        return;
    }
    state_.toast->replace_toasts(arranged_toast(report));
    const std::uint32_t count = increment_setting_count(registry_, kArrangeCount);
    // The arranged toast has a button, so the milestone waits until it has faded.
    if (is_milestone(count)) state_.toast->show_toast(milestone_toast(count));
}

void Dispatcher::report_arranged_after_launch(const ArrangedAfterLaunch& report) {
    const bool some_failed = !report.failed_apps.empty();
    const char* kind = some_failed ? "warn" : "applied";
    if (!state_.toast) {
        // Nothing reaches a toast, so the page shows the report itself.
        const ToastDescription failure = launch_failure_toast(report);
        send_to_page(notify_message(some_failed ? failure.title + "\n" + failure.sub : report.layout_name + " arranged",
                                    kind, false));
        return;
    }
    send_to_page(notify_message(report.layout_name + " arranged", kind, true));
    if (some_failed) state_.toast->show_toast(launch_failure_toast(report));
}

void Dispatcher::confirm_undo() {
    if (state_.toast) state_.toast->replace_toasts(undo_confirmation_toast());
}

}  // namespace brimlet

