// What is built into Brimlet.exe: its version, and its pictures made into icons the way the
// program makes them, at the sizes the system asks for. (Wine does not answer WM_GETICON from another process, so the running
// window cannot be asked.)
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/png_icon_win32.h"
#include "app/program_icons_win32.h"
#include "app/resources/resource_ids.h"
#include "fixture_process_win32.h"
#include "system/build_version.h"
#include "text/utf16.h"

namespace brimlet {
namespace {

struct IconPixels {
    int width = 0, height = 0, bits = 0;
    std::vector<RGBQUAD> pixels;  // top-down
    RGBQUAD at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

IconPixels read_icon(HICON icon) {
    IconPixels out;
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return out;
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    out.width = colour.bmWidth;
    out.height = colour.bmHeight;
    out.bits = colour.bmBitsPixel;
    BITMAPINFO request{};
    request.bmiHeader = {sizeof(BITMAPINFOHEADER), out.width, -out.height, 1, 32, BI_RGB};
    out.pixels.resize(static_cast<std::size_t>(out.width * out.height));
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, out.height, out.pixels.data(), &request, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return out;
}

class ProgramResources : public ::testing::Test {
protected:
    void SetUp() override {
        exe = LoadLibraryExW(windows_path(BRIMLET_EXE).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(exe);
    }
    void TearDown() override {
        if (exe) FreeLibrary(exe);
    }
    HMODULE exe = nullptr;
};

// The picture itself at `side`: the rounded square's corner is clear, inside the large white
// window it is opaque white, and between the windows it is blue, stored where Windows wants it.
void expect_the_picture(HICON icon, int side) {
    ASSERT_TRUE(icon);
    IconPixels p = read_icon(icon);
    EXPECT_EQ(p.width, side);
    EXPECT_EQ(p.height, side);
    EXPECT_EQ(p.bits, 32);
    ASSERT_EQ(p.pixels.size(), static_cast<std::size_t>(side * side));
    EXPECT_EQ(p.at(0, 0).rgbReserved, 0);
    RGBQUAD inside = p.at(side * 35 / 100, side * 55 / 100);
    EXPECT_EQ(inside.rgbReserved, 255);
    EXPECT_EQ(inside.rgbRed, 255);
    EXPECT_EQ(inside.rgbBlue, 255);
    RGBQUAD background = p.at(side / 10, side / 2);
    EXPECT_EQ(background.rgbReserved, 255);
    EXPECT_GT(background.rgbBlue, 200);
    EXPECT_LT(background.rgbRed, 80);
}

TEST_F(ProgramResources, TheWindowPictureBecomesAnIconOfItsSizeWithItsTransparency) {
    HICON icon = icon_from_png_resource(exe, BRIMLET_IDR_WINDOW_PNG, 256);
    expect_the_picture(icon, 256);
    if (icon) DestroyIcon(icon);
}

// The notification area and the title bar: the small icon's size at 100, 125, 150, 200 and 250 %
// as the system gives it (175 % too, which the icon file does not hold and is scaled to), and the
// program's icon made at that size. (The rig sends no DPI
// changes, so each DPI is asked for in turn.)
TEST_F(ProgramResources, TheSmallIconIsMadeAtTheSizeTheSystemAsksForAtEachDpi) {
    struct Case {
        UINT dpi;
        int side;
    };
    for (Case c : {Case{96, 16}, Case{120, 20}, Case{144, 24}, Case{168, 28}, Case{192, 32}, Case{240, 40}}) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(GetSystemMetricsForDpi(SM_CXSMICON, c.dpi), c.side);
        ASSERT_EQ(small_icon_side(c.dpi), c.side);
        HICON icon = program_icon(exe, small_icon_side(c.dpi));
        expect_the_picture(icon, c.side);
        if (icon) DestroyIcon(icon);
    }
}

TEST_F(ProgramResources, APictureOfAnotherSizeOrAMissingOneGivesNoIcon) {
    EXPECT_FALSE(icon_from_png_resource(exe, BRIMLET_IDR_WINDOW_PNG, 32));
    EXPECT_FALSE(icon_from_png_resource(exe, 999, 32));
}

TEST_F(ProgramResources, TheVersionResourceNamesBrimletAndTheBuildsVersion) {
    std::wstring path = windows_path(BRIMLET_EXE);
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<std::byte> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
    auto text = [&](const wchar_t* name) {
        wchar_t* value = nullptr;
        UINT length = 0;
        std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        if (!VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) || !value) return std::string();
        return from_wide(std::wstring_view(value, length ? length - 1 : 0));
    };
    EXPECT_EQ(text(L"FileDescription"), "Brimlet");
    EXPECT_EQ(text(L"OriginalFilename"), "Brimlet.exe");
    EXPECT_EQ(text(L"ProductVersion"), BRIMLET_VERSION_TEXT);
}

}  // namespace
}  // namespace brimlet
