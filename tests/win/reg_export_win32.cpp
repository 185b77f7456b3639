#include "reg_export.h"

#include <windows.h>

#include "support/temp_dir.h"
#include "win/utf16.h"

namespace brimlet::testing {

std::optional<std::string> reg_export(const std::string& key) {
    TempDir dir;
    std::string file = dir.file("export.reg");
    std::wstring command = L"reg.exe export \"" + to_wide(key) + L"\" \"" + to_wide(file) + L"\" /y";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process)) {
        return std::nullopt;
    }
    DWORD waited = WaitForSingleObject(process.hProcess, 30000);
    DWORD exit_code = 1;
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (waited != WAIT_OBJECT_0 || exit_code != 0) return std::nullopt;

    std::string bytes = read_file(file);
    if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) return std::nullopt;  // UTF-16 BOM
    std::u16string units((bytes.size() - 2) / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = char16_t(std::uint8_t(bytes[2 + 2 * i]) | std::uint8_t(bytes[3 + 2 * i]) << 8);
    }
    std::string text = utf16_to_utf8(units);
    std::erase(text, '\r');
    return text;
}

}  // namespace brimlet::testing
