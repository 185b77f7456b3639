#pragma once
// One toast as the toast page draws it, and the JSON form the page's toast() takes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimlet {

struct ToastDescription {
    std::string title;
    std::string sub;                      // empty for none
    std::vector<std::string> icons;       // icon ids: executable paths or the program's own id
    std::string kind = "ok";              // "ok", "warn", "info" or "undo"
    std::optional<std::string> action;    // "undo" or "redo": the button
    double seconds = 3.0;
    friend bool operator==(const ToastDescription&, const ToastDescription&) = default;
};

// "/icon/" + the id's UTF-8 bytes, each byte outside A-Z a-z 0-9 - _ . ! ~ * ' ( ) written as
// "%" and two upper-case hex digits: what the page's encodeURIComponent would make.
std::string icon_address(std::string_view icon_id);

// {"kind", "title", "sub", "icons": [addresses], "action": text or null, "seconds": number or
// null}; a non-finite duration is sent as null, which the page reads as 3 seconds.
std::string toast_json(const ToastDescription& toast);

}  // namespace brimlet
