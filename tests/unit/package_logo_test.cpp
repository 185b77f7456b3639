/*
 * Tests how the logo PNG of a packaged Windows app is found from the path of its exe. The
 * end-to-end tests fill the file table of a fake Win32 with a manifest and images, call
 * package_logo_png and look at which bytes come back. The later tests call the single steps
 * directly: cutting the package folder from the path, reading the logo value from the manifest
 * text, scoring sizes and variants, and choosing among listed names. Test images carry a name
 * after the PNG signature, so a wrong choice shows in the failure text.
 */
#include "win/package_logo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_win32.h"

namespace brimlet {
namespace {

using testing::FakeWin32;

// package_folder cuts this folder out of the exe path, so the manifest has to be stored directly
// below it.
const std::string package = "C:\\Program Files\\WindowsApps\\Contoso.Notes_2.1.0.0_x64__8wekyb3d8bbwe";
// The exe sits one folder deeper, in App, so taking the exe's own folder for the package would
// miss the manifest.
const std::string package_exe = package + "\\App\\Notes.exe";

// A file that passes the PNG check and says which file it is.
std::string png_named(const std::string& name) { return "\x89PNG\r\n\x1a\n" + name; }

// Turns the optional bytes into one string that EXPECT_EQ can compare and print. A missing logo
// becomes "(none)", which none of the stored files contains.
std::string logo_served(FakeWin32& api) {
    auto png = package_logo_png(api, package_exe);
    return png ? std::string(png->begin(), png->end()) : "(none)";
}

// Scale-100 is worth 44 points, targetsize-48 is worth 48, and the unplated file gets 48 + 1000 =
// 1048 and wins. The 150x150 and store logos play no part, because the manifest's 44x44 value is
// preferred and their names do not start with its base name.
TEST(PackageLogo, ServesTheUnplatedTargetSizeAndNeverTheContrastVariant) {
    FakeWin32 api;
    api.files[package + "\\AppxManifest.xml"] =
        R"(<Package><Properties><Logo>Assets\StoreLogo.png</Logo></Properties><Applications><Application>)"
        R"(<uap:VisualElements DisplayName="Notes" Square150x150Logo="Assets\Square150x150Logo.png" )"
        R"(Square44x44Logo="Assets\Square44x44Logo.png"/></Application></Applications></Package>)";
    for (const char* name : {"Square44x44Logo.scale-100.png", "Square44x44Logo.targetsize-48.png",
                             "Square44x44Logo.targetsize-48_altform-unplated.png",
                             "Square44x44Logo.targetsize-48_contrast-black.png", "Square150x150Logo.scale-200.png",
                             "StoreLogo.png"}) {
        api.files[package + "\\Assets\\" + name] = png_named(name);
    }
    EXPECT_EQ(logo_served(api), png_named("Square44x44Logo.targetsize-48_altform-unplated.png"));

    // Even a contrast variant that would outscore everything is never a candidate.
    api.files[package + "\\Assets\\Square44x44Logo.targetsize-256_altform-unplated_contrast-white.png"] =
        png_named("contrast");
    // By size and plating alone the new file would reach 256 + 1000 = 1256 against 1048, so the
    // unchanged answer shows that a contrast name gets no score at all.
    EXPECT_EQ(logo_served(api), png_named("Square44x44Logo.targetsize-48_altform-unplated.png"));
}

TEST(PackageLogo, ServesTheBestVariantOfAPlainLogoElement) {
    FakeWin32 api;
    // The value is written with forward slashes while the images are stored with backslashes, so
    // the test also relies on the slashes being converted.
    api.files[package + "\\AppxManifest.xml"] =
        "<Package><Properties><DisplayName>Notes</DisplayName><Logo>Assets/Store/StoreLogo.png</Logo>"
        "</Properties></Package>";
    for (const char* name : {"StoreLogo.scale-100.png", "StoreLogo.scale-200.png", "StoreLogo.png"}) {
        api.files[package + "\\Assets\\Store\\" + name] = png_named(name);
    }
    // Scale-200 counts as 44 * 200 / 100 = 88 points, the other two as 44.
    EXPECT_EQ(logo_served(api), png_named("StoreLogo.scale-200.png"));
}

TEST(PackageLogo, GivesNothingWithoutAReadablePngLogo) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // relative to the package
    };
    const std::string manifest = R"(<Application Square44x44Logo="Assets\Logo.png"/>)";
    // Each row breaks one link of the chain: manifest, logo value, folder, matching name, PNG
    // signature. The signature is 8 bytes long, so the 3 bytes of the last row must be refused
    // without comparing past their end.
    const Case cases[] = {
        {"no manifest", {{"Assets\\Logo.png", png_named("Logo.png")}}},
        {"no logo named", {{"AppxManifest.xml", "<Package/>"}, {"Assets\\Logo.png", png_named("Logo.png")}}},
        {"no logo folder", {{"AppxManifest.xml", manifest}}},
        {"only other files", {{"AppxManifest.xml", manifest}, {"Assets\\Other.png", png_named("Other.png")}}},
        {"not a PNG", {{"AppxManifest.xml", manifest}, {"Assets\\Logo.png", "GIF89a"}}},
        {"shorter than the signature", {{"AppxManifest.xml", manifest}, {"Assets\\Logo.png", "\x89PN"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake for each row keeps the files of one row from satisfying the next.
        FakeWin32 api;
        for (auto& [path, bytes] : c.files) api.files[package + "\\" + path] = bytes;
        EXPECT_EQ(logo_served(api), "(none)");
    }
}

TEST(PackageLogo, ReadsNothingOutsideThePackageFolder) {
    // Each of these names a PNG that exists, but not inside the package.
    const char* values[] = {"..\\..\\x.png", "Assets\\..\\..\\x.png", "C:\\x.png", "C:x.png", "\\\\server\\x.png",
                            "\\x.png", "Assets/../../x.png", "...\\x.png", ".. \\x.png", "Assets\\x.png:stream"};
    // The values climb with either kind of slash, start at a drive, a server or the root, use a
    // path relative to the drive's current folder ("C:x.png"), or name an NTFS stream after a
    // colon. "...\" and ".. \" are there because Windows drops trailing dots and spaces from
    // names, so comparing a part with ".." alone would not catch them.
    for (const char* value : values) {
        SCOPED_TRACE(value);
        FakeWin32 api;
        api.files[package + "\\AppxManifest.xml"] = std::string("<V Square44x44Logo=\"") + value + "\"/>";
        // From the package folder "..\..\x.png" climbs over WindowsApps to C:\Program Files\x.png.
        // The copy in Assets is for the stream value, which must not be cut down to "x.png" and
        // then served.
        for (const std::string& outside : {std::string("C:\\x.png"), std::string("C:\\Program Files\\x.png"),
                                           std::string("\\\\server\\x.png"), package + "\\Assets\\x.png"}) {
            api.files[outside] = png_named(outside);
        }
        EXPECT_EQ(logo_served(api), "(none)");
    }

    // Dots inside a name are no climb.
    FakeWin32 api;
    api.files[package + "\\AppxManifest.xml"] = R"(<V Square44x44Logo="Assets\.\Logo..v2.png"/>)";
    // Stored under the path as the manifest spells it, with the single dot part included.
    api.files[package + "\\Assets\\.\\Logo..v2.png"] = png_named("Logo..v2.png");
    EXPECT_EQ(logo_served(api), png_named("Logo..v2.png"));
}

TEST(PackageLogo, LeavesAManifestOrLogoLargerThanFourMebibytesUnread) {
    // The limit itself still counts as allowed: 4,194,304 bytes are read, 4,194,305 are not.
    constexpr std::size_t limit = 4 * 1024 * 1024;
    const std::string marker = R"(<V Square44x44Logo="Logo.png"/>)";
    struct Case {
        const char* name;
        std::size_t manifest_size, logo_size;
        bool served;
    };
    // In the failing rows just one file is too large, so the row tells which of the two checks
    // refused.
    const Case cases[] = {
        {"both at the limit", limit, limit, true},
        {"manifest one byte over", limit + 1, 100, false},
        {"logo one byte over", marker.size(), limit + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWin32 api;
        // Spaces after the marker change the size but not the logo value. The sizes in the table
        // must be at least 31 for the manifest and 16 for the logo, because the subtraction is
        // unsigned and would wrap round to a huge padding.
        api.files[package + "\\AppxManifest.xml"] = marker + std::string(c.manifest_size - marker.size(), ' ');
        std::string logo = png_named("Logo.png");
        api.files[package + "\\Logo.png"] = logo + std::string(c.logo_size - logo.size(), '\0');
        EXPECT_EQ(logo_served(api) != "(none)", c.served);
    }
}

TEST(PackageLogo, FindsTheFirstMarkerInItsOrderOfPreference) {
    struct Case {
        const char* name;
        std::string manifest;
        std::optional<std::string> value;
    };
    // The rank is Square44x44Logo, Square150x150Logo, then the Logo element, wherever they stand:
    // in the first two rows the winner comes after a lower-ranked one. The search is for exact
    // text and not for XML structure, so a space before the equals sign hides an attribute, and
    // the element name V does not matter.
    const Case cases[] = {
        {"small square before large square",
         R"(<V Square150x150Logo="Assets\Big.png" Square44x44Logo="Assets\Small.png"/><Logo>Store.png</Logo>)",
         "Assets\\Small.png"},
        {"large square before the logo element", R"(<Logo>Store.png</Logo><V Square150x150Logo="Big.png"/>)",
         "Big.png"},
        {"logo element only", "<Properties><Logo>Images/StoreLogo.png</Logo></Properties>", "Images\\StoreLogo.png"},
        {"value ends at a less-than sign", R"(<V Square44x44Logo="Assets/Logo.png<"/>)", "Assets\\Logo.png"},
        {"spaced equals sign is no marker", R"(<V Square44x44Logo = "Small.png"/><Logo>Store.png</Logo>)",
         "Store.png"},
        {"marker letter case matters", R"(<V square44x44logo="Small.png"/>)", std::nullopt},
        {"no marker", "<Package/>", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manifest_logo_value(c.manifest), c.value);
    }
}

TEST(PackageLogo, SizePointsFavourTheShownSize) {
    struct Case {
        const char* name;
        std::int64_t points;
    };
    // Up to 256 pixels the points equal the size. Above that, a quarter of the excess is taken off
    // 256, so 512 gives 256 - 256 / 4 = 192. A scale is a percentage of 44 pixels: scale-1000
    // means 440 pixels and gives 256 - 184 / 4 = 210. An unreadable targetsize is passed over, so
    // a scale after it still counts; with neither, the name is worth 44.
    const Case cases[] = {
        {"logo.targetsize-48.png", 48},
        {"logo.targetsize-256.png", 256},
        {"logo.targetsize-512.png", 192},
        {"logo.scale-100.png", 44},
        {"logo.scale-200.png", 88},
        {"logo.scale-400.png", 176},
        {"logo.scale-1000.png", 210},
        {"logo.png", 44},
        {"logo.targetsize-x_scale-200.png", 88},
        {"logo.targetsize-.png", 44},
        {"logo.targetsize--48.png", 44},
        // Huge numbers saturate at 1,000,000,000: far too large, so worth very little, and no
        // overflow on the way (the scale is multiplied by 44).
        {"logo.targetsize-1000000000.png", 256 - (1000000000 - 256) / 4},
        {"logo.targetsize-99999999999999999999999.png", 256 - (1000000000 - 256) / 4},
        {"logo.scale-9223372036854775807.png", 256 - (440000000 - 256) / 4},
        {"logo.scale-99999999999999999999999.png", 256 - (440000000 - 256) / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(logo_size_points(c.name), c.points);
    }
}

TEST(PackageLogo, OnlyDotSeparatedNonContrastPngsAreVariants) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> score;
    };
    // The score is the size points plus 1000 for unplated or 500 for lightunplated: 48 + 1000 =
    // 1048, 32 + 500 = 532. The longer word contains the shorter one, so a search for "unplated"
    // alone would mix them up. Size points can fall below zero for huge numbers, so "no variant"
    // has to be an empty optional and not a low score.
    const Case cases[] = {
        {"square44x44logo.png", 44},
        {"square44x44logo.targetsize-48_altform-unplated.png", 1048},
        {"square44x44logo.targetsize-32_altform-lightunplated.png", 532},
        {"square44x44logo.targetsize-48_contrast-black.png", std::nullopt},
        {"square44x44logo.contrast-high_scale-100.png", std::nullopt},
        {"square44x44logoextra.png", std::nullopt},
        {"square44x44logo.targetsize-48.jpg", std::nullopt},
        {"square44x44logo.png.bak", std::nullopt},
        {"square44x44.png", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(logo_variant_score("square44x44logo", c.name), c.score);
    }
}

TEST(PackageLogo, ALaterListedVariantWinsATie) {
    // Both names are worth 44 points, so the answer depends on the order in which the folder is
    // listed.
    const std::vector<std::string> listed = {"Logo.scale-100.png", "Logo.png"};
    EXPECT_EQ(choose_logo_file("Assets\\Logo.png", listed), "Logo.png");
    const std::vector<std::string> reversed = {"Logo.png", "Logo.scale-100.png"};
    EXPECT_EQ(choose_logo_file("Assets\\Logo.png", reversed), "Logo.scale-100.png");
}

TEST(PackageLogo, ComparesNamesIgnoringLetterCase) {
    // The Ä means that ignoring case has to reach beyond ASCII letters. 48 points beat 44, and the
    // name comes back as the listing spells it, not as the manifest does.
    const std::vector<std::string> listed = {"ÄPPLOGO.TARGETSIZE-48.PNG", "äpplogo.scale-100.png"};
    EXPECT_EQ(choose_logo_file("Assets\\ÄppLogo.png", listed), "ÄPPLOGO.TARGETSIZE-48.PNG");
}

TEST(PackageLogo, PackageFolderEndsAtTheBackslashAfterWindowsApps) {
    struct Case {
        std::string path;
        std::optional<std::string> folder;
    };
    // WindowsApps must be a whole folder name, in whatever letter case, so WindowsAppsX gives
    // nothing. The result runs to the backslash after the next name, or to the end of the path if
    // there is none, and keeps the input's letter case.
    const Case cases[] = {
        {"C:\\Program Files\\WindowsApps\\Pkg_1.0_x64\\sub\\app.exe", "C:\\Program Files\\WindowsApps\\Pkg_1.0_x64"},
        {"d:\\PROGRAM FILES\\windowsAPPS\\Pkg\\App.exe", "d:\\PROGRAM FILES\\windowsAPPS\\Pkg"},
        {"C:\\WindowsApps\\Pkg", "C:\\WindowsApps\\Pkg"},
        {"C:\\Program Files\\WindowsAppsX\\Pkg\\app.exe", std::nullopt},
        {"C:\\Tools\\app.exe", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(package_folder(c.path), c.folder);
    }
}

}  // namespace
}  // namespace brimlet
