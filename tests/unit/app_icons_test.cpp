/*
 * Checks how app icons become PNG files, how the answers are cached, and how programs and web
 * addresses are opened. Each test fills a FakeWin32 with icons (by path and index), files or a
 * stock icon, calls the code under test, and then checks both the answer and what the fake
 * recorded, such as icon_draws or started_processes. The cache tests go through served(), which
 * shortens an answer to a string, so one comparison covers a logo, a drawn icon or nothing.
 * IconCacheTest gets a new cache for each test, while app_icon_png keeps one for the whole
 * process, so its test needs an id that no other test has used.
 */
#include "win/app_icons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/decoded_png.h"
#include "support/fake_win32.h"
#include "text/ascii_case.h"

namespace brimlet {
namespace {

using testing::FakeWin32;
using Pixels = std::vector<std::uint8_t>;

constexpr int side = 128;

// A 128 x 128 drawn icon (premultiplied BGRA) of one colour, with a few marked pixels.
Pixels drawn_icon(std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a) {
    Pixels px;
    // Four bytes per pixel give 128 * 128 * 4 = 65536 bytes, the size of a whole icon.
    for (int i = 0; i < side * side; ++i) px.insert(px.end(), {b, g, r, a});
    return px;
}

void set_pixel(Pixels& px, int x, int y, Pixels bgra) {
    // Rows follow one another without padding, so pixel (64, 32) starts at byte (32 * 128 + 64) *
    // 4 = 16640. x and y must lie in 0 to 127, as the copy overwrites bytes that are already
    // there.
    std::copy(bgra.begin(), bgra.end(), px.begin() + (y * side + x) * 4);
}

TEST(RenderIconPng, GivesADecodable128SquareRgbaPngWithStraightColour) {
    FakeWin32 api;
    Pixels icon = drawn_icon(0, 0, 0, 0);
    set_pixel(icon, 0, 0, {0, 0, 255, 255});       // opaque red
    // Stored green is already scaled by alpha. Undoing that gives 64 * 255 / 128 = 127.5, and the
    // expected value of 127 below pins down that the result is cut off, not rounded up.
    set_pixel(icon, 64, 32, {0, 64, 0, 128});      // half-transparent green
    set_pixel(icon, 127, 127, {255, 255, 255, 255});
    api.icons[{"C:\\Apps\\Tool.exe", 0}] = icon;

    auto png = render_icon_png(api, "C:\\Apps\\Tool.exe", 0);
    ASSERT_TRUE(png);
    // Bytes 24 and 25 of the PNG are read next, so the length has to be checked first.
    ASSERT_GT(png->size(), 26u);
    EXPECT_EQ((*png)[24], 8) << "bit depth";
    EXPECT_EQ((*png)[25], 6) << "colour type RGBA";

    testing::DecodedPng d = testing::decode_png(*png);
    EXPECT_EQ(d.width, side);
    EXPECT_EQ(d.height, side);
    EXPECT_EQ(d.channels, 4);
    ASSERT_EQ(d.rgba.size(), static_cast<std::size_t>(side * side * 4));
    // The stored bytes were {0, 0, 255, 255} in blue, green, red order; red coming out first
    // proves that the channels were swapped.
    EXPECT_EQ(d.at(0, 0), (Pixels{255, 0, 0, 255}));
    EXPECT_EQ(d.at(64, 32), (Pixels{0, 127, 0, 128}));
    EXPECT_EQ(d.at(127, 127), (Pixels{255, 255, 255, 255}));
    // This pixel was left unmarked. It stays transparent because other pixels of the icon carry
    // alpha, unlike in the next test.
    EXPECT_EQ(d.at(5, 100), (Pixels{0, 0, 0, 0}));
}

TEST(RenderIconPng, MakesAnIconWithoutAlphaOpaque) {
    FakeWin32 api;
    Pixels icon = drawn_icon(0, 0, 0, 0);  // its transparent parts draw black
    // Colour with an alpha of 0 cannot occur in premultiplied pixels, and no other pixel here has
    // alpha either. The icon is therefore taken as one without an alpha channel: its colours are
    // kept and every pixel becomes opaque, the black background included.
    set_pixel(icon, 10, 10, {30, 20, 10, 0});
    api.icons[{"C:\\Old\\classic.exe", 0}] = icon;

    auto png = render_icon_png(api, "C:\\Old\\classic.exe", 0);
    ASSERT_TRUE(png);
    testing::DecodedPng d = testing::decode_png(*png);
    EXPECT_EQ(d.at(10, 10), (Pixels{10, 20, 30, 255}));
    EXPECT_EQ(d.at(0, 0), (Pixels{0, 0, 0, 255}));
}

TEST(RenderIconPng, GivesNothingWithoutAWholeIcon) {
    FakeWin32 api;
    // 100 bytes fall far short of the 65536 of a whole icon, so the result is empty instead of a
    // partly filled picture. The second call asks for a path that has no icon at all.
    api.icons[{"C:\\Apps\\short.exe", 0}] = Pixels(100, 255);
    EXPECT_FALSE(render_icon_png(api, "C:\\Apps\\short.exe", 0));
    EXPECT_FALSE(render_icon_png(api, "C:\\Apps\\none.exe", 0));
}

class IconCacheTest : public ::testing::Test {
protected:
    FakeWin32 api;
    IconCache cache;  // a fresh cache per test; production shares one for the process

    // Reduces an answer to text: "(none)", the raw bytes when they do not decode as a picture, or
    // else the colour of the top left pixel. That one pixel is enough because drawn_icon fills the
    // whole square with a single colour.
    std::string served(const std::string& id) {
        auto png = cache.icon_png(api, id);
        if (!png) return "(none)";
        testing::DecodedPng d = testing::decode_png(*png);
        if (d.rgba.empty()) return std::string(png->begin(), png->end());  // a logo file as it is
        Pixels p = d.at(0, 0);
        return "rgba " + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
               std::to_string(p[3]);
    }
};

TEST_F(IconCacheTest, AnswersEveryLetterCaseFromOneLookup) {
    api.icons[{"C:\\Apps\\Ölmühle\\Tool.exe", 0}] = drawn_icon(0, 0, 200, 255);
    EXPECT_EQ(served("C:\\Apps\\Ölmühle\\Tool.exe"), "rgba 200,0,0,255");
    // The spelling differs in Ö and Ü as well as in the ASCII letters, so folding only A to Z
    // would miss the entry and draw a second time.
    EXPECT_EQ(served("c:\\APPS\\ÖLMÜHLE\\tool.EXE"), "rgba 200,0,0,255");
    EXPECT_EQ(served("c:\\apps\\ölmühle\\tool.exe"), "rgba 200,0,0,255");
    EXPECT_EQ(api.icon_draws, 1);
}

TEST_F(IconCacheTest, RemembersThatAnAppHasNoIcon) {
    EXPECT_EQ(served("C:\\Gone\\app.exe"), "(none)");
    // The count is noted instead of being compared with a fixed number: what matters is that the
    // second question adds no draw, however many the first one took.
    int draws = api.icon_draws;
    // The icon turning up later does not change the answer: entries are never refreshed.
    api.icons[{"C:\\Gone\\app.exe", 0}] = drawn_icon(0, 0, 200, 255);
    EXPECT_EQ(served("C:\\GONE\\APP.exe"), "(none)");
    EXPECT_EQ(api.icon_draws, draws);
}

TEST_F(IconCacheTest, AnswersAMissingExecutableWithTheStockIconAndRemembersIt) {
    // The stock icon is named by a file and an index, and the fake finds the picture under exactly
    // that pair.
    api.stock_icon = StockIcon{"C:\\Windows\\system32\\shell32.dll", 2};
    api.icons[{"C:\\Windows\\system32\\shell32.dll", 2}] = drawn_icon(40, 40, 40, 255);
    EXPECT_EQ(served("C:\\Removed\\old.exe"), "rgba 40,40,40,255");
    EXPECT_EQ(api.icon_draws, 2);  // the executable, then the stock icon
    EXPECT_EQ(served("c:\\removed\\OLD.exe"), "rgba 40,40,40,255");
    EXPECT_EQ(api.icon_draws, 2);
}

TEST_F(IconCacheTest, OwnIdStandsForTheRunningExecutable) {
    api.icons[{api.own_exe, 0}] = drawn_icon(0, 120, 0, 255);
    EXPECT_EQ(served("app.brimlet.Brimlet"), "rgba 0,120,0,255");
    // The path in lower case must lead to the same entry as the app's own id. A draw count of 1
    // shows that the two share one lookup.
    EXPECT_EQ(served(ascii_lower(api.own_exe)), "rgba 0,120,0,255");
    EXPECT_EQ(api.icon_draws, 1);
}

TEST_F(IconCacheTest, PrefersAPackagedAppsLogoToItsExecutableIcon) {
    const std::string package = "C:\\Program Files\\WindowsApps\\Contoso.Paint_1.0.0.0_x64__abc";
    const std::string exe = package + "\\Paint.exe";
    api.icons[{exe, 0}] = drawn_icon(0, 0, 99, 255);
    api.files[package + "\\AppxManifest.xml"] = R"(<V Square44x44Logo="Assets\Logo.png"/>)";
    // Only the first bytes look like a PNG. That is enough for the logo to be accepted, and as it
    // does not decode, served() hands the bytes back for comparison.
    api.files[package + "\\Assets\\Logo.png"] = "\x89PNG logo file";
    EXPECT_EQ(served(exe), "\x89PNG logo file");
    // No draw at all means that the logo was looked for first and the executable's icon was not
    // needed.
    EXPECT_EQ(api.icon_draws, 0);

    // A logo that is not a PNG leaves the executable's own icon.
    const std::string other = "C:\\Program Files\\WindowsApps\\Contoso.Draw_1.0.0.0_x64__abc";
    api.icons[{other + "\\Draw.exe", 0}] = drawn_icon(0, 0, 77, 255);
    api.files[other + "\\AppxManifest.xml"] = R"(<V Square44x44Logo="Assets\Logo.png"/>)";
    api.files[other + "\\Assets\\Logo.png"] = "BM not a png";
    EXPECT_EQ(served(other + "\\Draw.exe"), "rgba 77,0,0,255");
}

TEST(AppIconPng, SharesOneCacheAcrossTheProcess) {
    FakeWin32 api;
    // The shared cache outlives this test, so an id used elsewhere in the process could already
    // have an answer in it.
    const std::string id = "C:\\Only\\In\\This\\Test\\shared.exe";
    api.icons[{id, 0}] = drawn_icon(0, 0, 1, 255);
    ASSERT_TRUE(app_icon_png(api, id));
    FakeWin32 other;  // knows no icons: only the cache can answer
    EXPECT_TRUE(app_icon_png(other, "c:\\only\\in\\this\\test\\SHARED.exe"));
    EXPECT_EQ(other.icon_draws, 0);
}

TEST(LaunchApp, StartsTheExecutableInItsOwnFolder) {
    struct Case {
        std::string exe;
        std::string started;  // "exe|working directory"
    };
    // The working directory is what stands before the last backslash, except that a drive root
    // keeps its own: "C:\tool.exe" gives "C:\", not "C:". A bare file name gives an empty
    // directory.
    const Case cases[] = {
        {"C:\\Program Files\\Tool\\tool.exe", "C:\\Program Files\\Tool\\tool.exe|C:\\Program Files\\Tool"},
        {"C:\\tool.exe", "C:\\tool.exe|C:\\"},
        {"\\\\server\\share\\tool.exe", "\\\\server\\share\\tool.exe|\\\\server\\share"},
        {"tool.exe", "tool.exe|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe);
        FakeWin32 api;
        api.files[c.exe] = "MZ";
        EXPECT_TRUE(launch_app(api, c.exe));
        EXPECT_EQ(api.started_processes, std::vector<std::string>{c.started});
    }
}

TEST(LaunchApp, FailsOnlyWhenTheProcessCannotBeCreatedOrTheAppIsHosted) {
    FakeWin32 api;
    EXPECT_FALSE(launch_app(api, "C:\\Removed\\gone.exe"));
    const std::string hosted[] = {"C:\\Windows\\System32\\ApplicationFrameHost.exe",
                                  "C:\\Program Files\\WindowsApps\\Contoso.Notes_1.0_x64__abc\\Notes.exe"};
    for (const std::string& exe : hosted) {
        // The file is there, so a refusal can only come from the app being hosted, not from a
        // missing executable as with gone.exe above.
        api.files[exe] = "MZ";
        EXPECT_FALSE(launch_app(api, exe)) << exe;
    }
    EXPECT_TRUE(api.started_processes.empty());
}

TEST(OpenUrl, OpensOnlyPlainAndSecureWebAddresses) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/download", true},
        {"http://example.org/", true},
        {"ftp://example.org/file", false},
        {"file:///C:/Windows/notepad.exe", false},
        {"C:\\Windows\\notepad.exe", false},
        {"HTTPS://example.org/", false},
        {" https://example.org/", false},
        {"https:", false},
        {"javascript:alert(1)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        FakeWin32 api;
        open_url(api, c.url);
        EXPECT_EQ(api.opened_urls, c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace brimlet
