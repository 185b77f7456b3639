#pragma once
// Runs tests/fixtures/window_fixture for one Windows test: starts it with the windows asked
// for, waits until they are open, and ends it when the test is done.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/desktop_types.h"

namespace brimlet::testing {

class FixtureProcess {
public:
    // One window spec a string ("title=...;rect=X,Y,W,H;..." as the fixture's README gives it).
    // Nothing when the fixture cannot be started or does not get ready in time.
    static std::optional<FixtureProcess> start(const std::vector<std::string>& window_specs);

    FixtureProcess(FixtureProcess&&) noexcept;
    FixtureProcess& operator=(FixtureProcess&&) noexcept;
    ~FixtureProcess();  // ends the fixture and its windows

    // The fixture's top-level window with this title; 0 when there is none.
    WindowHandle window(const std::string& title) const;

private:
    struct Handles;
    explicit FixtureProcess(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
};

}  // namespace brimlet::testing
