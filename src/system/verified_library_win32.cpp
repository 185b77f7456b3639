/*
 * Compares a library file with the expected bytes and loads it while one open handle spans both
 * steps. Failure at any step gives a null module and an error text.
 */
#include "system/verified_library_win32.h"

#include <windows.h>

#include <algorithm>

#include "system/processes.h"
#include "text/utf16.h"

namespace brimlet {

bool restrict_library_search() { return SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE; }

LoadedLibrary load_library_if_identical(const std::string& path, std::string_view expected) {
    const std::wstring wide = to_wide(path);
    // Others may read (the loader maps it) but not write, rename or delete it meanwhile.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {nullptr, path + " could not be opened: " + system_error_text(GetLastError())};
    bool same = false;
    LARGE_INTEGER size{};
    // The size is compared first, so a file of another length is rejected without being read.
    if (GetFileSizeEx(file, &size) && static_cast<std::uint64_t>(size.QuadPart) == expected.size()) {
        std::string read(expected.size(), '\0');
        std::size_t done = 0;
        DWORD got = 0;
        // ReadFile may return less than asked, so reading goes on in pieces of at most 1 MiB; 2.5
        // MiB takes at least three. A read of 0 bytes means the end and stops the loop.
        while (done < read.size() &&
               ReadFile(file, read.data() + done, static_cast<DWORD>(std::min<std::size_t>(read.size() - done, 1u << 20)),
                        &got, nullptr) &&
               got > 0) {
            done += got;
        }
        same = done == read.size() && read == expected;
    }
    LoadedLibrary loaded;
    if (!same) {
        loaded.error = path + " is not the WebView2 loader this Brimlet.exe carries.";
    } else if (HMODULE module = LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        loaded.module = module;
    } else {
        loaded.error = path + " could not be loaded: " + system_error_text(GetLastError());
    }
    // Closed only after the load, since the handle's share mode is what keeps writers out.
    CloseHandle(file);
    return loaded;
}

}  // namespace brimlet
