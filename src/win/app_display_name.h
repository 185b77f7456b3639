#pragma once
// The name people see for an application: its title for hosted apps, else the description in
// its version resource, else its file name without the extension, else the window title.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "win/win32_api.h"

namespace brimlet {

// The version resource's FileDescription, trimmed; nothing when there is none or it is blank.
std::optional<std::string> file_description(Win32Api& api, const std::string& exe);

// The file name without its extension; a name whose only dot is its first character keeps it.
std::string file_stem(std::string_view path);

// The display name of each window's app during one listing. Apart from the title fallback it
// depends only on the executable, so each version resource is read once per listing.
class DisplayNames {
public:
    explicit DisplayNames(Win32Api& api) : api_(api) {}
    std::string of(const std::string& exe, const std::string& title);

private:
    Win32Api& api_;
    std::map<std::string, std::string> by_exe_;  // description, else file stem (may be empty)
};

}  // namespace brimlet
