#pragma once
// The fixture launcher (tests/fixtures/launcher) in the terms of the portable code: window
// handles as WindowHandle, failures as an empty optional with the reason on stderr.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/desktop_types.h"

class FixtureProcess;  // tests/fixtures/launcher/fixture_process_win32.h

namespace brimlet::testing {

class FixtureProcess {
public:
    // Starts window_fixture with one window per request ("title=...;rect=X,Y,W,H;...", see
    // tests/fixtures/README.md) and waits until they are open. `exe` names another build of the
    // fixture program (such as lying_version_fixture); empty means window_fixture itself.
    static std::optional<FixtureProcess> start(const std::vector<std::string>& window_specs,
                                               const std::string& exe = "");

    FixtureProcess(FixtureProcess&&) noexcept;
    FixtureProcess& operator=(FixtureProcess&&) noexcept;
    ~FixtureProcess();  // ends the fixture and its windows

    // The fixture's top-level window with this title; 0 when there is none.
    WindowHandle window(const std::string& title) const;
    // Opens one more window; 0 when the fixture refuses it.
    WindowHandle open_window(const std::string& window_spec) const;
    // The fixture stops taking messages for `ms` milliseconds, from now.
    bool hang(unsigned long ms) const;

    struct Step {
        long long at_us = 0;  // performance counter, microseconds
        PixelRect outer;
    };
    // Every outer rect each window was given since it was shown, in order.
    std::map<WindowHandle, std::vector<Step>> positions() const;

private:
    explicit FixtureProcess(std::unique_ptr<::FixtureProcess> process);
    std::unique_ptr<::FixtureProcess> process_;
};

}  // namespace brimlet::testing
