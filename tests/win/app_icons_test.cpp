// App icons and launching against the real system: the fixture icon_app.exe carries a 128 x 128
// icon with alpha and reports the folder it was started in.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "text/utf16.h"
#include "win/app_icons.h"
#include "win/win32_api_impl.h"

#include "support/decoded_png.h"

namespace brimlet {
namespace {

using testing::TempDir;

// Given by the build as a path of the build machine; Wine shows that file system as drive Z:.
std::string icon_app_exe() {
    std::string path = BRIMLET_ICON_APP_EXE;
    if (path.starts_with("/")) {
        path = "Z:" + path;
        for (char& c : path) if (c == '/') c = '\\';
    }
    return path;
}

// A folder with a name outside ASCII holding a copy of the fixture, so paths cross UTF-16 intact.
struct FixtureCopy {
    TempDir temp;
    std::string folder = temp.path() + "\\Café Ölmühle";
    std::string exe = folder + "\\icon_app.exe";
    FixtureCopy() {
        EXPECT_TRUE(CreateDirectoryW(to_wide(folder).c_str(), nullptr));
        EXPECT_TRUE(CopyFileW(to_wide(icon_app_exe()).c_str(), to_wide(exe).c_str(), FALSE)) << icon_app_exe();
    }
    ~FixtureCopy() {
        DeleteFileW(to_wide(exe).c_str());
        DeleteFileW(to_wide(folder + "\\started_in.txt").c_str());
        RemoveDirectoryW(to_wide(folder).c_str());
    }
};

TEST(WinAppIcons, AnExecutablesIconComesBackAs128SquarePngKeepingItsTransparency) {
    Win32ApiImpl api;
    IconCache cache;
    auto png = cache.icon_png(api, icon_app_exe());
    ASSERT_TRUE(png);
    testing::DecodedPng d = testing::decode_png(*png);
    ASSERT_EQ(d.width, 128);
    ASSERT_EQ(d.height, 128);
    EXPECT_EQ(d.channels, 4);

    auto corner = d.at(3, 3);
    EXPECT_EQ(corner[3], 0) << "transparent background";
    auto middle = d.at(64, 64);
    EXPECT_EQ(middle[0], 220);
    EXPECT_EQ(middle[1], 30);
    EXPECT_EQ(middle[2], 30);
    EXPECT_EQ(middle[3], 255);
    // Half-transparent blue keeps its colour once un-premultiplied (rounding aside).
    auto band = d.at(64, 105);
    EXPECT_NEAR(band[2], 200, 3);
    EXPECT_NEAR(band[3], 128, 2);
    EXPECT_EQ(band[0], 0);
}

TEST(WinAppIcons, AMissingExecutableGetsTheStockIconAndKeepsIt) {
    Win32ApiImpl api;
    auto stock = api.stock_application_icon();
    ASSERT_TRUE(stock);
    auto stock_png = render_icon_png(api, stock->path, stock->index);
    ASSERT_TRUE(stock_png) << stock->path << " index " << stock->index;

    FixtureCopy fixture;
    std::string missing = fixture.folder + "\\Later.exe";
    IconCache cache;
    EXPECT_EQ(cache.icon_png(api, missing), stock_png);

    // An executable with its own icon appearing there later does not change the answer.
    ASSERT_TRUE(CopyFileW(to_wide(fixture.exe).c_str(), to_wide(missing).c_str(), FALSE));
    ASSERT_TRUE(render_icon_png(api, missing, 0));
    EXPECT_NE(render_icon_png(api, missing, 0), stock_png);
    EXPECT_EQ(cache.icon_png(api, fixture.folder + "\\LATER.EXE"), stock_png);
    DeleteFileW(to_wide(missing).c_str());
}

TEST(WinReadFile, ReadsAFileOnlyUpToTheSizeAskedFor) {
    Win32ApiImpl api;
    TempDir temp;
    std::string path = temp.file("ten.bin");
    testing::write_file(path, "0123456789");
    EXPECT_EQ(api.read_file(path, 10), "0123456789");
    EXPECT_EQ(api.read_file(path, 9), std::nullopt);
    EXPECT_EQ(api.read_file(temp.file("absent.bin"), 10), std::nullopt);
}

TEST(WinLaunchApp, StartsTheProgramInItsOwnFolder) {
    Win32ApiImpl api;
    FixtureCopy fixture;
    std::string report = fixture.folder + "\\started_in.txt";
    ASSERT_TRUE(launch_app(api, fixture.exe));

    std::optional<std::string> started_in;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !started_in && std::chrono::steady_clock::now() < until;) {
        started_in = api.read_file(report, 4096);
        if (!started_in) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(started_in) << "the program did not report";
    EXPECT_EQ(*started_in, fixture.folder);

    EXPECT_FALSE(launch_app(api, fixture.folder + "\\absent.exe"));
}

}  // namespace
}  // namespace brimlet
