#include "web/page_hosts.h"

#include "web/bridge_host.h"
#include "web/webview2_host.h"

namespace brimlet {
namespace {

class WebViewHosts final : public PageHosts {
public:
    WebViewHosts(std::unique_ptr<WebViewHost> host, PageView& main) : host_(std::move(host)), main_(main) {}

    PageView& main_view() override { return main_; }
    PageView* add_toast_view(void* toast_window) override {
        std::string error;
        // Its failures are silent: the toast is optional (the reason is in the debugger output).
        return host_->add_view(PageKind::Toast, toast_window, error);
    }
    void close() override { host_->close(); }

private:
    std::unique_ptr<WebViewHost> host_;
    PageView& main_;
};

class BridgeHosts final : public PageHosts {
public:
    explicit BridgeHosts(std::unique_ptr<BridgeHost> bridge) : bridge_(std::move(bridge)) {}

    PageView& main_view() override { return bridge_->view(PageKind::Main); }
    // The toast page is served to whichever browser opens it; its window stays the program's.
    PageView* add_toast_view(void*) override { return &bridge_->view(PageKind::Toast); }
    void close() override {}

private:
    std::unique_ptr<BridgeHost> bridge_;
};

}  // namespace

std::unique_ptr<PageHosts> PageHosts::create(PageHostSetup setup, std::string& error) {
    WebViewHostSetup webview{setup.webview_loader, setup.webview_loader_error, setup.dev_tools, setup.icons,
                             setup.deliver,        setup.open_url,             setup.lost};
    if (auto host = WebViewHost::create(std::move(webview), error)) {
        if (PageView* main = host->add_view(PageKind::Main, setup.main_window, error)) {
            return std::make_unique<WebViewHosts>(std::move(host), *main);
        }
    }
    if (!setup.bridge_file) return nullptr;
    std::string bridge_error;
    auto bridge = BridgeHost::start({setup.icons, setup.deliver}, bridge_error);
    if (!bridge) {
        error += " " + bridge_error;
        return nullptr;
    }
    if (!write_bridge_address(*bridge, *setup.bridge_file)) {
        error += " The page bridge could not write its address to " + *setup.bridge_file + ".";
        return nullptr;
    }
    return std::make_unique<BridgeHosts>(std::move(bridge));
}

}  // namespace brimlet
