// The toast's host window on the rig: its styles, placement and visibility as Windows reports
// them, with another program's window keeping the focus.
#include <gtest/gtest.h>

#include <windows.h>

#include "fixture_process.h"
#include "support/recording_shell.h"
#include "web/toast_host.h"
#include "web/toast_window_win32.h"

namespace brimlet::testing {
namespace {

PixelRect window_rect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

PixelRect work_area() {
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

class ToastWindowOnTheRig : public ::testing::Test {
protected:
    void SetUp() override {
        toast = Win32ToastWindow::create(GetModuleHandleW(nullptr));
        ASSERT_TRUE(toast);
    }

    std::unique_ptr<Win32ToastWindow> toast;
    RecordingPage page;
};

TEST_F(ToastWindowOnTheRig, IsCreatedHiddenBorderlessTopmostAndWithoutATaskbarButton) {
    HWND window = toast->handle();
    EXPECT_FALSE(IsWindowVisible(window));
    const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
    // The taskbar leaves out unowned tool windows that do not ask for a button.
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(ex & WS_EX_APPWINDOW);
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME), 0);
    wchar_t title[16]{};
    GetWindowTextW(window, title, 16);
    EXPECT_STREQ(title, L"Brimlet");
    const UINT dpi = GetDpiForWindow(window);
    EXPECT_EQ(window_rect(window).w, MulDiv(420, dpi, 96));
    EXPECT_EQ(window_rect(window).h, MulDiv(100, dpi, 96));
}

TEST_F(ToastWindowOnTheRig, ShowsCentredAboveTheWorkAreasBottomWithoutTakingTheFocus) {
    auto fixture = FixtureProcess::start({"title=Keeps the focus;rect=200,200,640,480"});
    ASSERT_TRUE(fixture);
    HWND user_window = reinterpret_cast<HWND>(fixture->window("Keeps the focus"));
    ASSERT_NE(user_window, nullptr);
    SetForegroundWindow(user_window);
    ASSERT_EQ(GetForegroundWindow(), user_window);

    ToastHost host(*toast, page);
    host.page_ready();
    host.page_sized(301, 100);

    // The rig's primary screen is 1920 x 1080 with a 40-pixel strip off its work area.
    const PixelRect work = work_area();
    ASSERT_EQ(work, (PixelRect{0, 0, 1920, 1040}));
    const UINT dpi = GetDpiForWindow(toast->handle());
    const int w = 301 * dpi / 96, h = 100 * dpi / 96;
    EXPECT_EQ(window_rect(toast->handle()), (PixelRect{(1920 - w) / 2, 1040 - h - 64 * int(dpi) / 96, w, h}));
    EXPECT_TRUE(IsWindowVisible(toast->handle()));
    EXPECT_EQ(GetForegroundWindow(), user_window) << "the toast never becomes the active window";
    EXPECT_NE(GetActiveWindow(), toast->handle());
    EXPECT_TRUE(GetWindowLongPtrW(toast->handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(page.scripts, std::vector<std::string>{"toastShown()"});

    // A click on the card does not activate it either.
    EXPECT_EQ(SendMessageW(toast->handle(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(toast->handle()),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);

    host.page_hidden();
    EXPECT_FALSE(IsWindowVisible(toast->handle()));
    EXPECT_EQ(GetForegroundWindow(), user_window);
}

}  // namespace
}  // namespace brimlet::testing
