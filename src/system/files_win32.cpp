#include "system/files_win32.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "win/utf16.h"

namespace brimlet {

bool Win32Files::exists(const std::string& path) {
    return GetFileAttributesW(to_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::uint64_t> Win32Files::file_size(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(to_wide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    return (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::uint32_t Win32Files::create_directories(const std::string& path) {
    int result = SHCreateDirectoryExW(nullptr, to_wide(path).c_str(), nullptr);
    if (result == ERROR_SUCCESS) return 0;
    if (result == ERROR_ALREADY_EXISTS || result == ERROR_FILE_EXISTS) {
        DWORD attributes = GetFileAttributesW(to_wide(path).c_str());
        // A file of that name is no folder to install into.
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                   ? 0
                   : std::uint32_t(ERROR_ALREADY_EXISTS);
    }
    return static_cast<std::uint32_t>(result);
}

std::uint32_t Win32Files::copy_file(const std::string& from, const std::string& to) {
    return CopyFileW(to_wide(from).c_str(), to_wide(to).c_str(), FALSE) ? 0 : GetLastError();
}

std::uint32_t Win32Files::delete_file(const std::string& path) {
    return DeleteFileW(to_wide(path).c_str()) ? 0 : GetLastError();
}

std::uint32_t Win32Files::write_shortcut(const ShellShortcut& shortcut) {
    // The shell's link object needs COM on this thread; leave the thread as it was found.
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link));
    if (SUCCEEDED(hr)) {
        link->SetPath(to_wide(shortcut.target).c_str());
        link->SetWorkingDirectory(to_wide(shortcut.working_folder).c_str());
        link->SetIconLocation(to_wide(shortcut.icon_path).c_str(), shortcut.icon_index);
        link->SetDescription(to_wide(shortcut.description).c_str());
        IPersistFile* file = nullptr;
        hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
        if (SUCCEEDED(hr)) {
            hr = file->Save(to_wide(shortcut.path).c_str(), TRUE);
            file->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return static_cast<std::uint32_t>(hr);
}

}  // namespace brimlet
