/*
 * Checks where the WebView2 loader is put and how the file there is made to match the bytes the
 * build carries, using fake files. First a path is chosen from the install folders, or refused.
 * Placing then compares the file at that path and, if it differs, goes through a .new file beside
 * it, moving a loader in use aside to .old. It returns 0 or the error code of the step that
 * failed.
 */
#include <gtest/gtest.h>

#include "support/fake_files.h"
#include "system/webview_loader_file.h"

namespace brimlet {
namespace {

using testing::FakeFiles;

constexpr char kFolder[] = "C:\\Users\\Ann\\AppData\\Local\\Programs\\Brimlet";
constexpr char kLoader[] = "C:\\Users\\Ann\\AppData\\Local\\Programs\\Brimlet\\WebView2Loader.dll";
const std::string kNew = std::string(kLoader) + ".new";
const std::string kOld = std::string(kLoader) + ".old";
constexpr char kCarried[] = "MZ the loader this build carries";

TEST(WebViewLoaderPath, TheInstalledCopyUsesItsFolderAnyOtherCopyItsLocalDataFolder) {
    const InstallPaths paths = install_paths("C:\\Users\\Ann\\AppData\\Local", "C:\\Users\\Ann\\AppData\\Roaming");
    EXPECT_EQ(webview_loader_path(paths, true), kLoader);
    // Never beside the running copy, which may be a Downloads folder.
    EXPECT_EQ(webview_loader_path(paths, false), "C:\\Users\\Ann\\AppData\\Local\\Brimlet\\WebView2Loader.dll");
    // The trailing backslash is not doubled, and a missing roaming folder does not matter for this
    // path.
    EXPECT_EQ(webview_loader_path(install_paths("D:\\Local\\", std::nullopt), false), "D:\\Local\\Brimlet\\WebView2Loader.dll");
    // Without LOCALAPPDATA a path would depend on the current folder.
    for (bool installed : {true, false}) {
        // The roaming folder does not stand in for a missing local one. The relative "Local" on
        // the next line is refused as well.
        EXPECT_EQ(webview_loader_path(install_paths(std::nullopt, "C:\\R"), installed), std::nullopt) << installed;
        EXPECT_EQ(webview_loader_path(install_paths("Local", "C:\\R"), installed), std::nullopt) << installed;
    }
}

TEST(PlaceWebViewLoader, WritesTheCarriedLoaderWhenMissingOrDifferent) {
    struct Case {
        const char* name;
        std::optional<std::string> present;
    };
    // The whole content has to match: a file that merely starts with the carried bytes, or holds
    // just their first ten, is replaced too.
    const Case cases[] = {
        {"missing", std::nullopt},
        {"another loader", std::string("MZ a loader planted here")},
        {"a longer file starting with ours", std::string(kCarried) + "!"},
        {"a shorter file", std::string(kCarried).substr(0, 10)},
        {"empty", std::string()},
    };
    for (const Case& c : cases) {
        FakeFiles files;
        if (c.present) files.put_file(kLoader, *c.present);
        EXPECT_EQ(place_webview_loader(files, kLoader, kCarried), 0u) << c.name;
        EXPECT_EQ(files.file(kLoader), kCarried) << c.name;
        // In the missing case nothing has made the folder beforehand, so placing must create it.
        EXPECT_TRUE(files.has_folder(kFolder)) << c.name;
        EXPECT_FALSE(files.exists(kNew)) << c.name;
    }
}

TEST(PlaceWebViewLoader, LeavesTheSameBytesAlone) {
    FakeFiles files;
    files.put_file(kLoader, kCarried);
    // Equal bytes must be recognised before the temporary file is touched, or the call would
    // return 5 and not 0.
    files.fail(kNew, 5);  // any write would fail
    EXPECT_EQ(place_webview_loader(files, kLoader, kCarried), 0u);
    EXPECT_EQ(files.file(kLoader), kCarried);
}

TEST(PlaceWebViewLoader, ALoaderInUseByAnOlderCopyIsRenamedAsideAndRemovedLater) {
    FakeFiles files;
    files.put_file(kLoader, "MZ the previous version's loader");
    // Windows lets a loaded DLL be renamed but not overwritten or deleted, hence the detour
    // through .old.
    files.hold_in_use(kLoader);
    ASSERT_EQ(place_webview_loader(files, kLoader, kCarried), 0u);
    EXPECT_EQ(files.file(kLoader), kCarried);
    EXPECT_EQ(files.file(kOld), "MZ the previous version's loader");

    // Still loaded by the older copy: it stays, and nothing else changes.
    ASSERT_EQ(place_webview_loader(files, kLoader, kCarried), 0u);
    // A leftover that cannot be removed yet is no failure: the call still returns 0 and a later
    // one tries again.
    EXPECT_TRUE(files.exists(kOld));
    EXPECT_EQ(files.file(kLoader), kCarried);

    FakeFiles later;  // the older copy has ended
    later.put_file(kLoader, kCarried);
    later.put_file(kOld, "MZ the previous version's loader");
    ASSERT_EQ(place_webview_loader(later, kLoader, kCarried), 0u);
    EXPECT_FALSE(later.exists(kOld));
}

TEST(PlaceWebViewLoader, AFailureLeavesTheLoaderThatWasThereAndNoTemporaryFile) {
    struct Case {
        const char* name;
        std::string failing;
        std::uint32_t error;
    };
    const Case cases[] = {
        {"folder", kFolder, 5},
        {"temporary file", kNew, 112},
        {"the loader itself", kLoader, 5},
    };
    for (const Case& c : cases) {
        FakeFiles files;
        files.put_file(kLoader, "MZ old");
        files.fail(c.failing, c.error);
        // The code is passed on unchanged, so an error 112 at the temporary file comes back as
        // 112.
        EXPECT_EQ(place_webview_loader(files, kLoader, kCarried), c.error) << c.name;
        EXPECT_EQ(files.file(kLoader), "MZ old") << c.name;
        EXPECT_FALSE(files.file(kNew)) << c.name;
    }
    {
        // In use and the name aside taken by a file that cannot go: the old loader stays.
        FakeFiles files;
        files.put_file(kLoader, "MZ old");
        files.hold_in_use(kLoader);
        files.put_file(kOld, "MZ older");
        files.hold_in_use(kOld);
        EXPECT_EQ(place_webview_loader(files, kLoader, kCarried), 5u);
        EXPECT_EQ(files.file(kLoader), "MZ old");
        EXPECT_FALSE(files.file(kNew));
    }
}

}  // namespace
}  // namespace brimlet
