/*
 * Copies the file that BRIMLET_TIMEOUT_EXE names to timeout.exe in the system folder, unless
 * something of that name is already there.
 */
#include "system_programs.h"

#include <windows.h>

#include <string>

namespace brimlet::testing {

bool provide_timeout_program() {
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    std::wstring target = std::wstring(folder, length) + L"\\timeout.exe";
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    std::string source = BRIMLET_TIMEOUT_EXE;
    // TRUE makes the copy fail instead of overwriting.
    return CopyFileW(std::wstring(source.begin(), source.end()).c_str(), target.c_str(), TRUE) != 0;
}

}  // namespace brimlet::testing
