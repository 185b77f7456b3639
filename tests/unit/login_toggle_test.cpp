/*
 * Checks that the start-at-login switch flips the stored setting on each call, and that the
 * returned effects end with a refresh whether or not the change succeeded.
 */
#include <gtest/gtest.h>

#include "app/login_toggle.h"
#include "support/memory_registry.h"
#include "system/processes.h"
#include "system/start_at_login.h"

namespace brimlet {
namespace {

using testing::MemoryRegistry;

const InstallPaths kPaths = install_paths("C:\\Users\\Ann\\AppData\\Local", "C:\\Users\\Ann\\AppData\\Roaming");

TEST(LoginToggle, TurnsOnThenOffAndRefreshesEachTime) {
    MemoryRegistry registry;
    EXPECT_EQ(toggle_start_at_login(registry, kPaths), (Effects{Refresh{}}));
    EXPECT_TRUE(is_start_at_login(registry));
    EXPECT_EQ(toggle_start_at_login(registry, kPaths), (Effects{Refresh{}}));
    EXPECT_FALSE(is_start_at_login(registry));
}

TEST(LoginToggle, AFailureWarnsAndStillRefreshes) {
    MemoryRegistry registry;
    // With the key refusing to open, the toggle must report the system's text for error 5 as a
    // warning instead of failing silently.
    registry.fail_opening(kRunKey, 5);
    EXPECT_EQ(toggle_start_at_login(registry, kPaths),
              (Effects{Notify{"Couldn't change Start at Login: " + system_error_text(5), NoticeKind::Warn},
                       Refresh{}}));
}

}  // namespace
}  // namespace brimlet
