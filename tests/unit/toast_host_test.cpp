#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/recording_shell.h"
#include "support/recording_toast_window.h"
#include "web/toast_host.h"

namespace brimlet {
namespace {

using testing::RecordingPage;
using testing::RecordingToastWindow;

ToastDescription plain(const std::string& title) { return {title, "", {}, "info", std::nullopt, 3.0}; }
ToastDescription with_button(const std::string& title) { return {title, "", {}, "ok", "undo", 7.0}; }

TEST(ToastJson, CarriesEveryFieldWithIconAddressesAndNullForNoButton) {
    ToastDescription toast{"Home arranged", "2 windows put in place", {"C:\\Tools\\a.exe", "app.brimlet.Brimlet"},
                           "ok", "undo", 7.0};
    EXPECT_EQ(toast_json(toast),
              R"({"kind":"ok","title":"Home arranged","sub":"2 windows put in place",)"
              R"("icons":["/icon/C%3A%5CTools%5Ca.exe","/icon/app.brimlet.Brimlet"],"action":"undo","seconds":7.0})");
    toast.action.reset();
    toast.icons.clear();
    toast.seconds = 4.5;
    EXPECT_EQ(toast_json(toast),
              R"({"kind":"ok","title":"Home arranged","sub":"2 windows put in place","icons":[],"action":null,"seconds":4.5})");
}

TEST(ToastJson, ANonFiniteDurationIsSentAsNull) {
    for (double seconds : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
        ToastDescription toast = plain("x");
        toast.seconds = seconds;
        EXPECT_NE(toast_json(toast).find(R"("seconds":null})"), std::string::npos) << seconds;
    }
}

TEST(IconAddress, EncodesEveryByteButTheUnreservedOnesInUpperCaseHex) {
    struct Case { std::string id; std::string address; };
    const Case cases[] = {
        {"AZaz09-_.!~*'()", "/icon/AZaz09-_.!~*'()"},
        {"C:\\Program Files\\a b.exe", "/icon/C%3A%5CProgram%20Files%5Ca%20b.exe"},
        {"\xC3\x9C" "ber/%#?&+=", "/icon/%C3%9Cber%2F%25%23%3F%26%2B%3D"},
        {"", "/icon/"},
    };
    for (const Case& c : cases) EXPECT_EQ(icon_address(c.id), c.address) << c.id;
}

class ToastHostTest : public ::testing::Test {
protected:
    static std::string sent(const ToastDescription& t) { return "toast(" + toast_json(t) + ")"; }
    // What the page answers to the toast on show: its size, then, when the card has sunk, hidden.
    void measured_then_faded() {
        host.page_sized(420, 100);
        host.page_hidden();
    }

    RecordingToastWindow window;
    RecordingPage page;
    ToastHost host{window, page};
};

TEST_F(ToastHostTest, ToastsWaitForThePageAndOnlyTheLatestPlainOneIsSentWhenItIsReady) {
    host.show_toast(plain("first"));
    host.show_toast(plain("second"));
    EXPECT_TRUE(page.scripts.empty());
    EXPECT_FALSE(window.visible) << "the window appears only once the page has measured the card";

    host.page_ready();
    EXPECT_EQ(page.scripts, std::vector<std::string>{sent(plain("second"))});
}

TEST_F(ToastHostTest, APlainToastReplacesAPlainOneAtOnce) {
    host.page_ready();
    host.show_toast(plain("first"));
    host.show_toast(plain("second"));
    EXPECT_EQ(page.scripts, (std::vector<std::string>{sent(plain("first")), sent(plain("second"))}));
    EXPECT_TRUE(host.queue().empty());
    EXPECT_EQ(host.on_show(), plain("second"));
}

TEST_F(ToastHostTest, AToastWithAButtonIsNeverCutShortByLaterToasts) {
    host.page_ready();
    host.show_toast(with_button("Home arranged"));
    host.show_toast(plain("milestone"));
    host.show_toast(with_button("Work arranged"));
    EXPECT_EQ(page.scripts, std::vector<std::string>{sent(with_button("Home arranged"))});

    // The queue gives them in order, each once the one before has faded out.
    measured_then_faded();
    EXPECT_EQ(window.calls.back(), "hide");
    EXPECT_EQ(page.scripts.back(), sent(plain("milestone")));
    measured_then_faded();
    EXPECT_EQ(page.scripts.back(), sent(with_button("Work arranged")));
    measured_then_faded();
    EXPECT_EQ(page.scripts.back(), "toastShown()");
    EXPECT_FALSE(host.on_show().has_value());
}

TEST_F(ToastHostTest, ReplacingEmptiesTheQueueAndShowsAtOnceEvenOverAButton) {
    host.page_ready();
    host.show_toast(with_button("Home arranged"));
    host.page_sized(420, 100);
    host.show_toast(plain("waiting"));
    host.replace_toasts(with_button("Windows put back"));
    EXPECT_EQ(page.scripts.back(), sent(with_button("Windows put back")));
    EXPECT_TRUE(host.queue().empty());

    measured_then_faded();
    EXPECT_FALSE(host.on_show().has_value()) << "the dropped toast does not come back";
}

// The page says "hidden" for a plain card while the program is already sending the next toast:
// that "hidden" must not end the new one, nor let a waiting toast cut it short.
TEST_F(ToastHostTest, AHiddenThatCrossesTheNextToastLeavesThatToastOnShow) {
    host.page_ready();
    host.show_toast(plain("Saved"));
    host.page_sized(300, 90);
    host.replace_toasts(with_button("Home arranged"));  // "hidden" for "Saved" is on its way
    host.show_toast(plain("milestone"));
    host.page_hidden();
    EXPECT_EQ(host.on_show(), with_button("Home arranged"));
    EXPECT_EQ(host.queue().size(), 1u);
    EXPECT_EQ(window.calls.back().substr(0, 4), "show");

    // The page measures the new card; its own fading out then lets the waiting toast follow.
    measured_then_faded();
    EXPECT_EQ(page.scripts.back(), sent(plain("milestone")));

    // A page that loads again, before measuring what it was sent, holds no card: the toast sent
    // to it anew is the only one it answers.
    host.page_ready();
    measured_then_faded();
    EXPECT_FALSE(host.on_show().has_value());
}

TEST_F(ToastHostTest, ReadySendsTheToastOnShowAgain) {
    host.page_ready();
    host.show_toast(plain("on show"));
    host.page_ready();
    EXPECT_EQ(page.scripts, (std::vector<std::string>{sent(plain("on show")), sent(plain("on show"))}));
}

TEST_F(ToastHostTest, SizeMovesOntoThePrimaryScreenBeforeReadingItsDpiThenShowsCentredAboveTheBottom) {
    struct Case { std::uint32_t dpi; std::int32_t w, h; PixelRect expected; };
    // Work area 1920 x 1040 at (0, 0): bottom 1040.
    const Case cases[] = {
        {96, 301, 100, {809, 876, 301, 100}},    // 1040 - 100 - 64
        {144, 300, 100, {735, 794, 450, 150}},   // 150 %: 96 px above the bottom
        {72, 300, 100, {810, 876, 300, 100}},    // below 97 counts as 96
        {97, 300, 100, {808, 875, 303, 101}},    // 64 * 97 / 96 = 64
    };
    host.page_ready();
    for (const Case& c : cases) {
        window.calls.clear();
        page.scripts.clear();
        window.window_dpi = c.dpi;
        host.page_sized(c.w, c.h);
        EXPECT_EQ(window.calls, (std::vector<std::string>{"move 10,840", "dpi", window.calls.back()})) << c.dpi;
        EXPECT_EQ(window.shown_at, c.expected) << c.dpi;
        EXPECT_EQ(page.scripts, std::vector<std::string>{"toastShown()"});
    }
}

TEST_F(ToastHostTest, SizeUsesTheWorkAreaWhereverThePrimaryScreenStarts) {
    window.work_area = {-1280, -200, 1280, 984};
    host.page_sized(420, 100);
    EXPECT_EQ(window.calls.front(), "move -1270,584");
    EXPECT_EQ(window.shown_at, (PixelRect{-850, 620, 420, 100}));
}

}  // namespace
}  // namespace brimlet
