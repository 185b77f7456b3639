#pragma once
#include <string>
#include <string_view>

namespace brimlet {

// The program's two pages.
enum class PageKind { Main, Toast };

// A hosted page the program can run script in; its messages come back as events.
class PageView {
public:
    virtual ~PageView() = default;
    // Evaluated in the page; nothing waits for it and its result and errors are ignored.
    virtual void run_script(const std::string& script) = 0;
};

// The main page's state push, "brimletReceive({type: 'state', state: JSON.parse(…)})": each
// carries the whole picture, so a newer one makes any older one that has not gone out yet
// pointless.
inline bool is_state_script(std::string_view script) {
    return script.starts_with("brimletReceive({type: 'state', state: ");
}

}  // namespace brimlet
