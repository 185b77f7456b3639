#pragma once
#include <string>

namespace brimlet {

// A hosted page the program can run script in; its messages come back as events.
class PageView {
public:
    virtual ~PageView() = default;
    virtual void run_script(const std::string& script) = 0;
};

}  // namespace brimlet
