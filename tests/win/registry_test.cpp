// The registry layer and the settings against the real current-user registry of the rig's Wine
// prefix, each result checked from outside with `reg export`.
#include <gtest/gtest.h>

#include <windows.h>

#include "reg_export.h"
#include "system/registry_values.h"
#include "system/registry_win32.h"
#include "system/settings.h"
#include "text/utf16.h"

namespace brimlet {
namespace {

// Keeps each run's keys apart from the program's own and from other runs: every current-user
// path is placed below a key of this test process, which is deleted at the end.
class PrivateRegistry final : public Registry {
public:
    // Process 312, for example, works below Software\BrimletTests\312.
    PrivateRegistry() : base_("Software\\BrimletTests\\" + std::to_string(GetCurrentProcessId())) {}
    // Runs also when an ASSERT leaves a test early. The tests declare their keys after the
    // registry, so those handles are let go before the tree is deleted.
    ~PrivateRegistry() override { real_.delete_tree(base_); }

    // The root the caller names is dropped here and in open_key: whatever it asks for lands below
    // base_ in the current user's hive.
    SystemResult<RegistryKeyHandle> create_key(RegistryRoot, const std::string& path) override {
        return real_.create_key(RegistryRoot::CurrentUser, below(path));
    }
    SystemResult<RegistryKeyHandle> open_key(RegistryRoot, const std::string& path,
                                             std::uint32_t access) override {
        return real_.open_key(RegistryRoot::CurrentUser, below(path), access);
    }
    std::uint32_t delete_tree(const std::string& path) override { return real_.delete_tree(below(path)); }

    // In process 312, "Layer" becomes Software\BrimletTests\312\Layer. The overrides, set_raw and
    // exported_name all build their paths here, so they meet at the same key.
    std::string below(const std::string& path) const { return base_ + "\\" + path; }
    std::string exported_name(const std::string& path) const { return "HKEY_CURRENT_USER\\" + below(path); }

    Win32Registry real_;

private:
    std::string base_;
};

// Writes a value past the layer, straight through the system call.
void set_raw(PrivateRegistry& registry, const std::string& path, const wchar_t* name, DWORD type,
             const void* data, DWORD size) {
    HKEY key = nullptr;
    // Creates the key if it is not there yet. A failed ASSERT returns from this helper only; the
    // calling test goes on.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, to_wide(registry.below(path)).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes, and for text the callers count the terminating null in it.
    EXPECT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST(Win32Registry, TextAndNumbersWrittenAreWhatRegExportSees) {
    PrivateRegistry registry;
    auto key = registry.create_key(RegistryRoot::CurrentUser, "Layer");
    ASSERT_TRUE(key.ok()) << key.error;
    // Characters of two, three and four UTF-8 bytes. The last, U+1D11E, needs a surrogate pair in
    // the registry's UTF-16 (D834 DD1E), so pairs are tested in both directions.
    const std::string greeting = "Zo\xC3\xAB \xE2\x9C\x93 \xF0\x9D\x84\x9E";  // Zoë ✓ 𝄞
    EXPECT_EQ(write_text_value(*key.value, "Greeting", greeting), 0u);
    EXPECT_EQ(write_text_value(*key.value, "", "URL:Brimlet"), 0u);
    EXPECT_EQ(write_text_value(*key.value, "Empty", ""), 0u);
    EXPECT_EQ(write_number_value(*key.value, "Number", 0xDEADBEEF), 0u);
    key.value.reset();

    auto exported = testing::reg_export(registry.exported_name("Layer"));
    ASSERT_TRUE(exported);
    // Each pattern runs from the name to the line break, so a value with anything added after it
    // would not match.
    EXPECT_NE(exported->find("\"Greeting\"=\"" + greeting + "\"\n"), std::string::npos) << *exported;
    // Exported text writes a key's default value as @ in place of a quoted name.
    EXPECT_NE(exported->find("@=\"URL:Brimlet\"\n"), std::string::npos) << *exported;
    EXPECT_NE(exported->find("\"Empty\"=\"\"\n"), std::string::npos) << *exported;
    EXPECT_NE(exported->find("\"Number\"=dword:deadbeef\n"), std::string::npos) << *exported;
}

TEST(Win32Registry, ReadsBigEndianNumbersLongTextAndUnpairedSurrogates) {
    PrivateRegistry registry;
    // Most significant byte first: 00 00 01 02 is 0x0102, or 258. Read in the machine's own order
    // it would come out as 0x02010000.
    const BYTE big_endian[4] = {0x00, 0x00, 0x01, 0x02};
    set_raw(registry, "Raw", L"Big", REG_DWORD_BIG_ENDIAN, big_endian, 4);
    // Longer than the first 2,048-byte buffer, so the read has to grow it.
    std::wstring long_text(3000, L'x');
    long_text += L"\x00e9";
    // 3,001 characters and the terminator make 6,004 bytes. The é at the very end shows that the
    // tail survives the growing and is still converted.
    set_raw(registry, "Raw", L"Long", REG_SZ, long_text.c_str(), DWORD((long_text.size() + 1) * 2));
    // A low surrogate with no high one before it, which has no UTF-8 form of its own.
    const wchar_t lone[] = {L'a', wchar_t(0xDC00), L'b', 0};
    set_raw(registry, "Raw", L"Lone", REG_SZ, lone, sizeof lone);

    // Opened for reading only, which the refused write at the end of this test depends on.
    auto key = registry.open_key(RegistryRoot::CurrentUser, "Raw", reg::kRead);
    ASSERT_TRUE(key.ok()) << key.error;
    EXPECT_EQ(read_number_value(*key.value, "Big").value, 0x0102u);
    auto text = read_text_value(*key.value, "Long");
    ASSERT_TRUE(text.ok()) << text.error;
    EXPECT_EQ(text.value, std::string(3000, 'x') + "\xC3\xA9");
    // The lone surrogate comes back as U+FFFD (EF BF BD) and its neighbours stay. The literal is
    // split because a b right after \xBD would be taken as a further hex digit.
    EXPECT_EQ(read_text_value(*key.value, "Lone").value, "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(read_text_value(*key.value, "Absent").error, DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(write_number_value(*key.value, "Big", 1), DWORD(ERROR_ACCESS_DENIED));
}

TEST(Win32Registry, DeleteValueAndDeleteTreeRemoveWhatRegExportSaw) {
    PrivateRegistry registry;
    {
        // One call creates all four levels. The block around it lets the handle go before the
        // export and the deletion.
        auto key = registry.create_key(RegistryRoot::CurrentUser, "Tree\\shell\\open\\command");
        ASSERT_TRUE(key.ok());
        write_text_value(*key.value, "", "x");
        write_text_value(*key.value, "Gone", "y");
        EXPECT_EQ(key.value->delete_value("Gone"), 0u);
        // Deleting what is already gone is reported as an error, not passed over as success.
        EXPECT_EQ(key.value->delete_value("Gone"), DWORD(ERROR_FILE_NOT_FOUND));
    }
    auto before = testing::reg_export(registry.exported_name("Tree"));
    ASSERT_TRUE(before);
    // The default value must follow the key's header line directly, which also ties it to the
    // deepest key and not to a parent.
    EXPECT_NE(before->find("\\Tree\\shell\\open\\command]\n@=\"x\"\n"), std::string::npos) << *before;
    EXPECT_EQ(before->find("Gone"), std::string::npos);

    // The key still has subkeys nested below it, so this covers a deletion that has to go all the
    // way down.
    EXPECT_EQ(registry.delete_tree("Tree"), 0u);
    EXPECT_FALSE(testing::reg_export(registry.exported_name("Tree")));
    EXPECT_EQ(registry.delete_tree("Tree"), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(Win32Settings, FlagsAndTheCountLandAsDwordsInTheSettingsKey) {
    PrivateRegistry registry;
    // Nothing is stored yet, so the answer is the fallback passed in.
    EXPECT_TRUE(setting_flag(registry, kAutoInstallUpdates, true));
    set_setting_flag(registry, kAutoInstallUpdates, false);
    set_setting_flag(registry, kTourDone, true);
    // One below the largest DWORD: the first increment reaches 0xFFFFFFFF, and the second must
    // stay there instead of wrapping to 0.
    const DWORD nearly_full = 0xFFFFFFFE;
    set_raw(registry, kSettingsKey, L"ArrangeCount", REG_DWORD, &nearly_full, 4);
    EXPECT_EQ(increment_setting_count(registry, kArrangeCount), 0xFFFFFFFFu);
    EXPECT_EQ(increment_setting_count(registry, kArrangeCount), 0xFFFFFFFFu);
    const wchar_t one[] = L"1";
    set_raw(registry, kSettingsKey, L"DemoDone", REG_SZ, one, sizeof one);

    auto exported = testing::reg_export(registry.exported_name(kSettingsKey));
    ASSERT_TRUE(exported);
    EXPECT_NE(exported->find("\"AutoInstallUpdates\"=dword:00000000\n"), std::string::npos) << *exported;
    EXPECT_NE(exported->find("\"TourDone\"=dword:00000001\n"), std::string::npos) << *exported;
    EXPECT_NE(exported->find("\"ArrangeCount\"=dword:ffffffff\n"), std::string::npos) << *exported;
    // The fallback here and in the next line is the opposite of what was stored, so only a value
    // really read from the key can pass.
    EXPECT_FALSE(setting_flag(registry, kAutoInstallUpdates, true));
    EXPECT_TRUE(setting_flag(registry, kTourDone, false));
    EXPECT_FALSE(setting_flag(registry, kDemoDone, false));  // text is not a yes/no value
}

}  // namespace
}  // namespace brimlet
