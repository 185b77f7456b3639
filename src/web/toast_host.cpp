/*
 * Decides which toast is on show and keeps the window in step with the toast page. A toast becomes
 * on_show_, goes to the page as a script once that is ready, and gets its window only when
 * page_sized answers. page_hidden then ends it and shows the next in the queue.
 */
#include "web/toast_host.h"

#include "web/toast_placement.h"

namespace brimlet {

void ToastHost::show_toast(ToastDescription toast) {
    if (on_show_ && on_show_->action) {
        queue_.push_back(std::move(toast));
        return;
    }
    show_now(std::move(toast));
}

void ToastHost::replace_toasts(ToastDescription toast) {
    queue_.clear();
    show_now(std::move(toast));
}

void ToastHost::show_now(ToastDescription toast) {
    on_show_ = std::move(toast);
    if (page_ready_) send_on_show();
}

void ToastHost::send_on_show() {
    ++awaiting_size_;
    page_.run_script("toast(" + toast_json(*on_show_) + ")");
}

void ToastHost::page_ready() {
    page_ready_ = true;
    awaiting_size_ = 0;  // a page that has just loaded holds no card
    // Sends a toast that was asked for before the page was ready, or one still on show when the
    // page loads again.
    if (on_show_) send_on_show();
}

// The window is first moved onto the primary screen without sizing so that the DPI it reads is
// that screen's.
void ToastHost::page_sized(std::int32_t css_w, std::int32_t css_h) {
    if (awaiting_size_ > 0) --awaiting_size_;
    const PixelRect work_area = window_.primary_work_area();
    const PixelRect staging = toast_staging_point(work_area);
    window_.move_to(staging.x, staging.y);
    window_.show_at(toast_window_rect(css_w, css_h, work_area, window_.dpi()));
    window_shown_ = true;
    page_.run_script("toastShown()");
}

std::optional<std::string> ToastHost::offered_action() const {
    if (!window_shown_ || !on_show_ || !on_show_->action) return std::nullopt;
    return on_show_->action;
}

void ToastHost::page_hidden() {
    // If B replaces a fading A, the count is 1 and A's late "hidden" stops here; B's size brings
    // it to 0, so the next one ends B.
    if (awaiting_size_ > 0) return;
    window_.hide();
    window_shown_ = false;
    on_show_.reset();
    if (queue_.empty()) return;
    ToastDescription next = std::move(queue_.front());
    queue_.pop_front();
    show_now(std::move(next));
}

}  // namespace brimlet
