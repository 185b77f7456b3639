/*
 * Loads a .lnk file into a shell link object and copies its fields into a ShellShortcut, returning
 * nothing if the object cannot be made or the file cannot be loaded.
 */
#include "shortcut_reader.h"

#include <windows.h>
#include <shobjidl.h>

#include "text/utf16.h"

namespace brimlet::testing {

std::optional<ShellShortcut> read_shortcut(const std::string& path) {
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::optional<ShellShortcut> result;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            if (SUCCEEDED(file->Load(to_wide(path).c_str(), STGM_READ))) {
                wchar_t text[MAX_PATH * 2] = {};
                ShellShortcut s;
                s.path = path;
                // SLGP_RAWPATH returns the target as stored, with any environment variables left
                // unexpanded.
                if (SUCCEEDED(link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH))) s.target = from_wide(text);
                // Emptied before the next query, so that the previous field's text cannot be taken
                // for this one.
                text[0] = 0;
                if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH * 2))) s.working_folder = from_wide(text);
                text[0] = 0;
                if (SUCCEEDED(link->GetIconLocation(text, MAX_PATH * 2, &s.icon_index))) s.icon_path = from_wide(text);
                text[0] = 0;
                if (SUCCEEDED(link->GetDescription(text, MAX_PATH * 2))) s.description = from_wide(text);
                result = s;
            }
            file->Release();
        }
        link->Release();
    }
    // Only a successful CoInitializeEx may be paired with CoUninitialize; S_FALSE, for a thread
    // already initialised, is a success too.
    if (SUCCEEDED(init)) CoUninitialize();
    return result;
}

}  // namespace brimlet::testing
