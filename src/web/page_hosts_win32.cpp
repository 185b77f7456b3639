#include "web/page_hosts.h"

#include "web/bridge_host.h"
#include "web/webview2_host.h"

namespace brimlet {
namespace {

class WebViewHosts final : public PageHosts {
public:
    WebViewHosts(PageHostSetup setup, std::unique_ptr<PageView> main) : setup_(std::move(setup)), main_(std::move(main)) {}

    PageView& main_view() override { return *main_; }
    PageView* add_toast_view(void* toast_window) override {
        std::string error;
        // The toast's outside links are blocked and its failures are silent: it is optional.
        toast_ = create_webview2_view({toast_window, PageKind::Toast, setup_.icons, setup_.deliver, {}, {},
                                       setup_.webview_loader, setup_.webview_loader_error, setup_.dev_tools},
                                      error);
        return toast_.get();
    }

private:
    PageHostSetup setup_;
    std::unique_ptr<PageView> main_;
    std::unique_ptr<PageView> toast_;
};

class BridgeHosts final : public PageHosts {
public:
    explicit BridgeHosts(std::unique_ptr<BridgeHost> bridge) : bridge_(std::move(bridge)) {}

    PageView& main_view() override { return bridge_->view(PageKind::Main); }
    // The toast page is served to whichever browser opens it; its window stays the program's.
    PageView* add_toast_view(void*) override { return &bridge_->view(PageKind::Toast); }

private:
    std::unique_ptr<BridgeHost> bridge_;
};

}  // namespace

std::unique_ptr<PageHosts> PageHosts::create(PageHostSetup setup, std::string& error) {
    WebViewSetup main{setup.main_window, PageKind::Main, setup.icons,        setup.deliver,
                      setup.open_url,    setup.failed,   setup.webview_loader, setup.webview_loader_error,
                      setup.dev_tools};
    if (auto view = create_webview2_view(std::move(main), error)) {
        return std::make_unique<WebViewHosts>(std::move(setup), std::move(view));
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
