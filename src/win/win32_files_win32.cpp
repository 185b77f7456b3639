// Win32Api: files, processes and the shell.
#include "win/win32_api_impl.h"

#include <windows.h>
#include <shellapi.h>

#include "win/win32_api_util_win32.h"

namespace brimlet {

using namespace win32;

std::string Win32ApiImpl::own_executable_path() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return from_wide(std::wstring_view(buffer.data(), length));
        buffer.resize(buffer.size() * 2);  // cut short: try a larger buffer
    }
}

bool Win32ApiImpl::file_exists(const std::string& path) {
    return GetFileAttributesW(to_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::string> Win32ApiImpl::read_file(const std::string& path, std::size_t max_bytes) {
    HANDLE file = CreateFileW(to_wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> bytes;
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size) && size.QuadPart >= 0 && static_cast<std::uint64_t>(size.QuadPart) <= max_bytes &&
        size.QuadPart <= 0x7FFFFFFF) {
        std::string content(static_cast<std::size_t>(size.QuadPart), '\0');
        DWORD read = 0;
        if (content.empty() || (ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr) &&
                                read == content.size())) {
            bytes = std::move(content);
        }
    }
    CloseHandle(file);
    return bytes;
}

std::optional<std::vector<std::string>> Win32ApiImpl::list_directory(const std::string& path) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(to_wide(path + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return std::nullopt;
    std::vector<std::string> names;
    do {
        std::wstring_view name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(from_wide(name));
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

bool Win32ApiImpl::create_process(const std::string& exe, const std::string& working_directory) {
    std::wstring application = to_wide(exe);
    // The program's own name, quoted, and nothing after it.
    std::wstring command_line = L"\"" + application + L"\"";
    std::wstring directory = to_wide(working_directory);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

std::optional<bool> Win32ApiImpl::client_area_animation() {
    BOOL enabled = TRUE;
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0)) return std::nullopt;
    return enabled != FALSE;
}

void Win32ApiImpl::shell_open(const std::string& url) {
    ShellExecuteW(nullptr, L"open", to_wide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Win32ApiImpl::pause_ms(std::uint32_t ms) { Sleep(ms); }

}  // namespace brimlet
