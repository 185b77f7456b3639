#pragma once
// The page bridge: the pages served to a browser over loopback HTTP, with page messages and the
// program's scripts carried over one WebSocket per open page. It stands in for the web view
// where that cannot run (development on Linux, Wine).
//
// Only 127.0.0.1 is listened on, at a free port. Every request must carry the secret made at
// start (128 bits from the system's generator): the address with the secret sets it as an
// HttpOnly, SameSite=Strict cookie, which the pages' requests and WebSockets then carry. The Host
// header must name brimlet.localhost at the bridge's port, and a WebSocket's Origin the bridge's
// own origin. The secret is only ever written to the file the caller names.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "web/page_server.h"
#include "web/page_view.h"

namespace brimlet {

struct BridgeCallbacks {
    IconSource icons;
    // A page's message text, unchanged, in the order each page sent them. An outside link in the
    // main page arrives as its "openURL" message. Called on the bridge's own thread.
    std::function<void(PageKind, std::string)> deliver;
};

class BridgeHost {
public:
    // Nothing, with the reason in `error`, when the secret or the listener cannot be made.
    static std::unique_ptr<BridgeHost> start(BridgeCallbacks callbacks, std::string& error);
    virtual ~BridgeHost() = default;

    virtual std::uint16_t port() const = 0;
    // "http://brimlet.localhost:PORT" (no secret).
    virtual std::string origin() const = 0;
    // The main page's address with the run's secret, which stays valid as long as the bridge
    // runs: for the file the caller names only.
    virtual std::string secret_address() const = 0;
    // Scripts go to every page of the kind that is connected now; safe from the main thread.
    virtual PageView& view(PageKind kind) = 0;
};

// Writes the bridge's secret address and a line feed to `path`; false when it cannot.
bool write_bridge_address(const BridgeHost& bridge, const std::string& path);

}  // namespace brimlet
