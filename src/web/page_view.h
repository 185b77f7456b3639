#pragma once
#include <string>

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

}  // namespace brimlet
