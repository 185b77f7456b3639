// Brimlet.exe's manifest as the system reads it from the executable's resources: the settings it
// takes from it, the run level, the systems it names and the Common Controls it asks for.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "fixture_process_win32.h"
#include "text/utf16.h"

namespace brimlet {
namespace {

constexpr wchar_t kSettings2005[] = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr wchar_t kSettings2016[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";
// The supportedOS id of Windows 10 and 11.
constexpr GUID kWindows10 = {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};

// As the system writes them since Windows 10 1903 (and Wine): each element also carries the
// highest version tested, which the compiler's headers do not have yet.
struct CompatibilityElement {
    GUID id;
    ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
    ULONGLONG max_version_tested;
};
struct CompatibilityInformation {
    DWORD count;
    CompatibilityElement elements[1];
};

class ProgramManifest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring exe = windows_path(BRIMLET_EXE);
        ACTCTXW request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = exe.c_str();
        request.lpResourceName = MAKEINTRESOURCEW(1);  // the one the system reads at process start
        context = CreateActCtxW(&request);
        ASSERT_NE(context, INVALID_HANDLE_VALUE) << "no manifest the system accepts, error " << GetLastError();
    }
    void TearDown() override {
        if (context != INVALID_HANDLE_VALUE) ReleaseActCtx(context);
    }

    std::string setting(const wchar_t* space, const wchar_t* name) {
        wchar_t value[256] = L"";
        SIZE_T written = 0;
        if (!QueryActCtxSettingsW(0, context, space, name, value, 256, &written)) return "(missing)";
        return from_wide(value);
    }

    HANDLE context = INVALID_HANDLE_VALUE;
};

TEST_F(ProgramManifest, TheSystemReadsPerMonitorAwarenessWithFallbacksAndLongPaths) {
    EXPECT_EQ(setting(kSettings2016, L"dpiAwareness"), "PerMonitorV2, PerMonitor");
    EXPECT_EQ(setting(kSettings2005, L"dpiAware"), "true/pm");
    EXPECT_EQ(setting(kSettings2016, L"longPathAware"), "true");
}

TEST_F(ProgramManifest, ItRunsAsInvokerOnWindows10AndElevenWithCommonControlsSix) {
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
    SIZE_T written = 0;
    ASSERT_TRUE(QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext, &level, sizeof level, &written));
    EXPECT_EQ(level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_EQ(level.UiAccess, 0u);

    std::vector<std::byte> buffer(1024);
    ASSERT_TRUE(QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext, buffer.data(),
                             buffer.size(), &written));
    const auto* compatibility = reinterpret_cast<const CompatibilityInformation*>(buffer.data());
    ASSERT_GE(written, offsetof(CompatibilityInformation, elements) + compatibility->count * sizeof(CompatibilityElement));
    std::vector<GUID> systems;
    for (DWORD i = 0; i < compatibility->count; ++i)
        if (compatibility->elements[i].type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS)
            systems.push_back(compatibility->elements[i].id);
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_TRUE(IsEqualGUID(systems[0], kWindows10));

    // The context holds the program's own assembly first, then what it depends on.
    std::vector<std::string> assemblies;
    for (DWORD index = 1; index < 8; ++index) {
        std::vector<std::byte> detail(4096);
        if (!QueryActCtxW(0, context, &index, AssemblyDetailedInformationInActivationContext, detail.data(),
                          detail.size(), &written))
            break;
        const auto* info = reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(detail.data());
        if (info->lpAssemblyEncodedAssemblyIdentity) assemblies.push_back(from_wide(info->lpAssemblyEncodedAssemblyIdentity));
    }
    ASSERT_GE(assemblies.size(), 2u);
    EXPECT_NE(assemblies[0].find("Brimlet"), std::string::npos) << assemblies[0];
    bool common_controls_6 = false;
    for (const std::string& a : assemblies)
        if (a.find("Microsoft.Windows.Common-Controls") != std::string::npos && a.find("6.0.") != std::string::npos)
            common_controls_6 = true;
    EXPECT_TRUE(common_controls_6) << ::testing::PrintToString(assemblies);
}

}  // namespace
}  // namespace brimlet
