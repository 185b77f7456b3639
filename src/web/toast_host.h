#pragma once
// The toast window's queue and its side of the conversation with the toast page. A toast with a
// button is never cut short by a later plain toast: that one waits until the first has faded.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "web/page_view.h"
#include "web/toast.h"
#include "web/toast_window.h"

namespace brimlet {

class ToastHost {
public:
    ToastHost(ToastWindow& window, PageView& page) : window_(window), page_(page) {}

    // Shows the toast now unless the one on show has a button; then it waits in the queue.
    void show_toast(ToastDescription toast);
    // Empties the queue and shows the toast now, in place of the one on show.
    void replace_toasts(ToastDescription toast);

    // The toast page's messages.
    void page_ready();
    void page_sized(std::int32_t css_w, std::int32_t css_h);
    void page_hidden();

    const std::optional<ToastDescription>& on_show() const { return on_show_; }
    // The window is up with a toast that has a button: what the button would send, else nothing.
    std::optional<std::string> offered_action() const;
    const std::deque<ToastDescription>& queue() const { return queue_; }

private:
    // The window itself appears only when the page answers with its size.
    void show_now(ToastDescription toast);
    void send_on_show();

    ToastWindow& window_;
    PageView& page_;
    bool page_ready_ = false;  // never reset: a hidden page keeps its script state
    // Toasts sent that the page has not measured yet. A "hidden" that crosses one of them on its
    // way belongs to the card that toast replaced, so it must not end the one now on show.
    int awaiting_size_ = 0;
    bool window_shown_ = false;  // from the page's size until it says hidden
    std::optional<ToastDescription> on_show_;
    std::deque<ToastDescription> queue_;
};

}  // namespace brimlet
