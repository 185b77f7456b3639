/*
 * Has reg.exe write the key to a file in a temporary folder and decodes that; a failed start, a
 * wait beyond 30 seconds, a non-zero exit or a missing byte order mark gives nothing.
 */
#include "reg_export.h"

#include <windows.h>

#include "support/temp_dir.h"
#include "system/registry_values.h"
#include "text/utf16.h"

namespace brimlet::testing {

std::optional<std::string> reg_export(const std::string& key) {
    TempDir dir;
    std::string file = dir.file("export.reg");
    std::wstring command = L"reg.exe export \"" + to_wide(key) + L"\" \"" + to_wide(file) + L"\" /y";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, so it gets the string's own mutable buffer.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process)) {
        return std::nullopt;
    }
    DWORD waited = WaitForSingleObject(process.hProcess, 30000);
    // Preset to failure, in case the exit code can't be read.
    DWORD exit_code = 1;
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (waited != WAIT_OBJECT_0 || exit_code != 0) return std::nullopt;

    std::string bytes = read_file(file);
    if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) return std::nullopt;  // UTF-16 BOM
    // Without the mark, FF FE 41 00 gives "A".
    std::string text = utf16_to_utf8(utf16_from_bytes(std::string_view(bytes).substr(2)));
    std::erase(text, '\r');
    return text;
}

}  // namespace brimlet::testing
