/*
 * Writes to a temporary file, flushes and closes it, then moves it over the target, so the target
 * never holds half-written content. If a step fails once the temporary file is open, that file is
 * deleted and the error returned. The plain rename shares the same error conversion.
 */
#include "system/durable_file.h"

#include <windows.h>

#include "system/processes.h"
#include "system/utf8_path.h"

namespace brimlet {
namespace {

std::wstring wide(const std::string& s) { return utf8_path(s).wstring(); }

FileResult failure(DWORD error) {
    return {false, error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS, system_error_text(error)};
}

}  // namespace

FileResult replace_file_durably(const std::string& path, const std::string& temp_path,
                                const std::string& bytes) {
    const std::wstring temp = wide(temp_path);
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return failure(GetLastError());
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size() && FlushFileBuffers(file);
    // Read before CloseHandle, which may change the last error.
    DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    // The handle was opened without sharing, so the move and the delete below would fail while it
    // is open.
    CloseHandle(file);
    if (ok && MoveFileExW(temp.c_str(), wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return FileResult::success();
    }
    if (ok) error = GetLastError();
    DeleteFileW(temp.c_str());
    // A short write can fail without setting an error code; ERROR_WRITE_FAULT keeps that from
    // being reported with the text for success.
    return failure(error == ERROR_SUCCESS ? ERROR_WRITE_FAULT : error);
}

FileResult rename_without_replacing(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail, and failure()
    // flags that case.
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH)) return FileResult::success();
    return failure(GetLastError());
}

}  // namespace brimlet
