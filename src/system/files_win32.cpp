/*
 * Carries out file operations through Win32 calls, converting UTF-8 paths to UTF-16 on the way in.
 * Operations that change something return 0 or an error code, while queries return an empty
 * optional when they cannot answer. Reading and writing whole files go through a handle in bounded
 * pieces, and shortcuts are made by the shell's COM link object. Nothing is kept between calls.
 */
#include "system/files_win32.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>

#include "text/utf16.h"

namespace brimlet {

bool Win32Files::exists(const std::string& path) {
    return GetFileAttributesW(to_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::uint64_t> Win32Files::file_size(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(to_wide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    // A folder counts as having no size, the same as a missing file.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    // The size arrives as two 32-bit halves: high 1 and low 5 give 4294967301.
    return (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::uint32_t Win32Files::create_directories(const std::string& path) {
    int result = SHCreateDirectoryExW(nullptr, to_wide(path).c_str(), nullptr);
    if (result == ERROR_SUCCESS) return 0;
    // The name may belong to a folder or to a file, so the attributes decide whether this is
    // success.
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
    // FALSE turns off "fail if it exists", so an existing target is overwritten.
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
        // The link object saves itself through its second interface, IPersistFile; hr carries the
        // outcome of creating, querying and saving to the end.
        hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
        if (SUCCEEDED(hr)) {
            hr = file->Save(to_wide(shortcut.path).c_str(), TRUE);
            file->Release();
        }
        link->Release();
    }
    // Each successful CoInitializeEx, including S_FALSE for a thread already initialised, needs
    // one CoUninitialize. A thread already in another apartment mode gives RPC_E_CHANGED_MODE,
    // which adds nothing to undo, and its COM is still usable above.
    if (SUCCEEDED(init)) CoUninitialize();
    // This is an HRESULT, not a plain Win32 code; S_OK is 0.
    return static_cast<std::uint32_t>(hr);
}

std::uint32_t Win32Files::move_file(const std::string& from, const std::string& to) {
    // With neither a replace nor a copy flag, an existing target fails, and so does moving a file
    // to another volume.
    return MoveFileExW(to_wide(from).c_str(), to_wide(to).c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : GetLastError();
}

std::uint32_t Win32Files::write_file(const std::string& path, std::string_view bytes) {
    std::wstring wide = to_wide(path);
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    DWORD error = 0;
    for (std::size_t done = 0; done < bytes.size() && error == 0;) {
        // Pieces of at most 16 MiB keep the count within a DWORD: 40 MiB goes out as 16, 16 and 8.
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        DWORD written = 0;
        // A write that takes no bytes is treated as an error, since done would not advance and the
        // loop would not end.
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
        }
        done += written;
    }
    if (error == 0 && !FlushFileBuffers(file)) error = GetLastError();
    // Closed even after an error, but an earlier error is the one kept.
    if (!CloseHandle(file) && error == 0) error = GetLastError();
    // Comes after the close, because the unshared handle would block the deletion. CREATE_ALWAYS
    // has already emptied any earlier file of this name, so its old content is not restored.
    if (error != 0) DeleteFileW(wide.c_str());
    return error;
}

std::optional<std::string> Win32Files::read_file(const std::string& path, std::uint64_t max_bytes) {
    // Readable while another process has it loaded as a library.
    HANDLE file = CreateFileW(to_wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> bytes;
    LARGE_INTEGER size{};
    // The cap is checked before the buffer is allocated, so an oversized file costs no memory; a
    // file of exactly max_bytes is accepted.
    if (GetFileSizeEx(file, &size) && static_cast<std::uint64_t>(size.QuadPart) <= max_bytes) {
        std::string read(static_cast<std::size_t>(size.QuadPart), '\0');
        DWORD got = 0;
        std::size_t done = 0;
        while (done < read.size() &&
               ReadFile(file, read.data() + done, static_cast<DWORD>(std::min<std::size_t>(read.size() - done, 1u << 24)),
                        &got, nullptr) &&
               got > 0) {
            done += got;
        }
        // A file that ended early or failed midway leaves done short and gives nullopt, not
        // partial content. An empty file skips the loop and gives an empty string.
        if (done == read.size()) bytes = std::move(read);
    }
    CloseHandle(file);
    return bytes;
}

std::uint32_t Win32Files::replace_file(const std::string& from, const std::string& to) {
    // The replace flag is the one difference from move_file; a move across volumes fails here too.
    return MoveFileExW(to_wide(from).c_str(), to_wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : GetLastError();
}

std::string Win32Files::temp_folder() {
    WCHAR buffer[MAX_PATH + 2];
    DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
    // On success the length leaves out the terminator; a larger value is the size needed, and then
    // the buffer holds no usable path.
    if (length == 0 || length > MAX_PATH + 1) return {};
    while (length > 0 && buffer[length - 1] == L'\\') --length;
    // The length was cut back past trailing backslashes, so "C:\Temp\" goes from 8 characters to
    // 7.
    return from_wide(std::wstring_view(buffer, length));
}

}  // namespace brimlet
