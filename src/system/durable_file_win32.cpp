#include "system/durable_file.h"

#include <windows.h>

#include "system/utf8_path.h"

namespace brimlet {
namespace {

std::wstring wide(const std::string& s) { return utf8_path(s).wstring(); }

}  // namespace

bool replace_file_durably(const std::string& path, const std::string& temp_path,
                          const std::string& bytes) {
    HANDLE file = CreateFileW(wide(temp_path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    ok = ok && FlushFileBuffers(file);
    CloseHandle(file);
    if (!ok) return false;
    return MoveFileExW(wide(temp_path).c_str(), wide(path).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool rename_without_replacing(const std::string& from, const std::string& to) {
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace brimlet
