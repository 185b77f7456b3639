// The whole bridge is this one translation unit: Boost.Beast is header-only and costly to
// compile, so it is included nowhere else.
#include "web/bridge_host.h"

#include <algorithm>
#include <array>
#include <deque>
#include <fstream>
#include <thread>
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "system/utf8_path.h"
#include "text/ascii_case.h"
#include "text/hex.h"
#include "text/json_string.h"
#include "text/utf8.h"
#include "web/embedded_pages.h"
#include "web/ipc_script.h"
#include "web/navigation.h"
#include "web/secure_random.h"

namespace brimlet {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

constexpr std::size_t kSecretBytes = 16;                   // 128 bits
constexpr std::uint64_t kRequestBodyLimit = 16 * 1024;     // the pages only ever GET
constexpr std::size_t kMessageLimit = 8 * 1024 * 1024;     // one page message
constexpr auto kIdleTimeout = std::chrono::seconds(60);
// What may wait for one page before it counts as fallen behind and is dropped. States replace one
// another, so these bound the other scripts (notices, panes), far above what a burst of them
// leaves waiting for a page that reads (a page in Chromium under Wine fell 300 behind a burst of
// 500), while a page that has stopped reading would otherwise gather them all.
constexpr std::size_t kMaxQueuedScripts = 4096;
constexpr std::size_t kMaxQueuedOtherBytes = 32 * 1024 * 1024;

// Takes as long whatever the position of the first difference.
bool same_secret(std::string_view given, std::string_view secret) {
    if (given.size() != secret.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < secret.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ secret[i]);
    return diff == 0;
}

std::string_view trim_spaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The value of `name` in a "a=1; b=2" cookie header or an "a=1&b=2" query.
std::optional<std::string_view> pair_value(std::string_view text, char separator, std::string_view name) {
    while (!text.empty()) {
        std::size_t end = text.find(separator);
        std::string_view pair = trim_spaces(text.substr(0, end));
        std::size_t eq = pair.find('=');
        if (eq != std::string_view::npos && pair.substr(0, eq) == name) return pair.substr(eq + 1);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return std::nullopt;
}

Response text_response(const Request& request, http::status status, std::string body) {
    Response r{status, request.version()};
    r.set(http::field::content_type, "text/plain; charset=utf-8");
    r.body() = std::move(body);
    r.keep_alive(false);
    r.prepare_payload();
    return r;
}

class Bridge;

// One open page's WebSocket: its frames go to the program, the program's scripts to it.
class PageSocket : public std::enable_shared_from_this<PageSocket> {
public:
    PageSocket(tcp::socket socket, Bridge& bridge, PageKind kind)
        : ws_(std::move(socket)), bridge_(bridge), kind_(kind) {}

    void accept(Request request);
    // A page that stops reading must not make the program hold every script sent since: a newer
    // state replaces any not yet written, and a page that falls behind anyway is dropped. Its
    // channel connects again and says "ready", and is sent the picture afresh.
    void send(std::shared_ptr<const std::string> script) {
        if (dropped_) return;
        if (is_state_script(*script)) {
            auto first_waiting = queue_.begin() + (writing_ ? 1 : 0);
            queue_.erase(std::remove_if(first_waiting, queue_.end(),
                                        [](const auto& queued) { return is_state_script(*queued); }),
                         queue_.end());
        } else {
            other_bytes_ += script->size();
        }
        queue_.push_back(std::move(script));
        if (queue_.size() > kMaxQueuedScripts || other_bytes_ > kMaxQueuedOtherBytes) {
            drop();
            return;
        }
        if (!writing_) write_next();
    }
    // A dropped page is no longer sent anything; the bridge forgets it.
    bool dropped() const { return dropped_; }

private:
    void read_next();
    void write_next() {
        writing_ = true;
        ws_.text(true);
        ws_.async_write(asio::buffer(*queue_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->writing_ = false;
            if (self->dropped_) return;
            if (ec) {
                self->forget_queue();
                return;
            }
            if (!is_state_script(*self->queue_.front())) self->other_bytes_ -= self->queue_.front()->size();
            self->queue_.pop_front();
            if (!self->queue_.empty()) self->write_next();
        });
    }
    void forget_queue() {
        dropped_ = true;
        // A write under way still reads its script until the closed socket ends it.
        queue_.erase(queue_.begin() + (writing_ ? 1 : 0), queue_.end());
        other_bytes_ = 0;
    }
    // Closing the socket ends the write under way and the read, and with them this object.
    void drop() {
        forget_queue();
        beast::get_lowest_layer(ws_).close();
    }

    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    std::deque<std::shared_ptr<const std::string>> queue_;
    std::size_t other_bytes_ = 0;  // of the queued scripts that are not states
    bool writing_ = false;
    bool dropped_ = false;
    Bridge& bridge_;
    PageKind kind_;
};

// One browser connection speaking HTTP, until it asks for a WebSocket.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(tcp::socket socket, Bridge& bridge) : stream_(std::move(socket)), bridge_(bridge) {}
    void read_next();

private:
    void on_request(Request request);
    void reply(Response response) {
        auto shared = std::make_shared<Response>(std::move(response));
        http::async_write(stream_, *shared, [self = shared_from_this(), shared](beast::error_code ec, std::size_t) {
            if (ec || !shared->keep_alive()) {
                beast::error_code ignored;
                self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                return;
            }
            self->read_next();
        });
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    Bridge& bridge_;
};

class BridgeView : public PageView {
public:
    BridgeView(Bridge& bridge, PageKind kind) : bridge_(bridge), kind_(kind) {}
    void run_script(const std::string& script) override;

private:
    Bridge& bridge_;
    PageKind kind_;
};

class Bridge : public BridgeHost {
public:
    Bridge(BridgeCallbacks callbacks, std::string secret)
        : callbacks_(std::move(callbacks)), secret_(std::move(secret)) {}

    ~Bridge() override {
        io_.stop();
        if (thread_.joinable()) thread_.join();
    }

    bool listen(std::string& error) {
        beast::error_code ec;
        tcp::endpoint loopback(asio::ip::address_v4::loopback(), 0);
        acceptor_.open(loopback.protocol(), ec);
        if (!ec) acceptor_.bind(loopback, ec);
        if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
        if (!ec) port_ = acceptor_.local_endpoint(ec).port();
        if (ec) {
            error = "The page bridge could not listen on 127.0.0.1: " + ec.message();
            return false;
        }
        host_ = "brimlet.localhost:" + std::to_string(port_);
        origin_ = "http://" + host_;
        cookie_name_ = "brimlet-" + std::to_string(port_);  // cookies ignore the port, so the name carries it
        accept_next();
        thread_ = std::thread([this] { run(); });
        return true;
    }

    std::uint16_t port() const override { return port_; }
    std::string origin() const override { return origin_; }
    std::string secret_address() const override { return origin_ + "/index.html?key=" + secret_; }
    PageView& view(PageKind kind) override { return kind == PageKind::Main ? main_view_ : toast_view_; }

    // Everything below runs on the bridge's thread.

    // Checked before anything else, so that no other site's page can reach the bridge through a
    // name of its own that resolves to loopback.
    std::optional<std::string> wrong_host(const Request& request) const {
        if (ascii_iequals(std::string_view(request[http::field::host]), host_)) return std::nullopt;
        return "this server answers only " + host_;
    }

    // Why a request on the right host is refused, or nothing when it may go on.
    std::optional<std::string> refusal(const Request& request, bool websocket_upgrade) const {
        if (websocket_upgrade && std::string_view(request[http::field::origin]) != origin_)
            return "WebSockets are accepted only from " + origin_;
        if (!has_secret_cookie(request)) return "the request does not carry this bridge's secret";
        return std::nullopt;
    }

    bool has_secret_cookie(const Request& request) const {
        auto value = pair_value(std::string_view(request[http::field::cookie]), ';', cookie_name_);
        return value && same_secret(*value, secret_);
    }

    // The secret address: a correct key in the query sets the cookie and leads to the page
    // without the key, so the secret stays out of the page's own address.
    std::optional<Response> key_redirect(const Request& request) const {
        std::string_view target = request.target();
        std::size_t query = target.find('?');
        if (query == std::string_view::npos) return std::nullopt;
        auto key = pair_value(target.substr(query + 1), '&', "key");
        if (!key || !same_secret(*key, secret_)) return std::nullopt;
        Response r{http::status::see_other, request.version()};
        r.set(http::field::location, std::string(target.substr(0, query)));
        r.set(http::field::set_cookie, cookie_name_ + "=" + secret_ + "; Path=/; HttpOnly; SameSite=Strict");
        r.set(http::field::content_type, "text/plain; charset=utf-8");
        r.body() = "See " + std::string(target.substr(0, query));
        r.keep_alive(request.keep_alive());
        r.prepare_payload();
        return r;
    }

    Response page_response(const Request& request) const {
        PageResponse page = serve_page_request(request.target(), callbacks_.icons);
        Response r{static_cast<http::status>(page.status), request.version()};
        r.set(http::field::content_type, std::string(page.content_type));
        if (page.content_type.starts_with("text/html")) {
            const bool toast = page.document.data() == toast_page_document().data();
            r.body() = with_script(page.document, bridge_ipc_script(toast ? "toast" : "main"));
        } else {
            r.body() = std::string(page.body());
        }
        r.keep_alive(request.keep_alive());
        r.prepare_payload();
        return r;
    }

    void add_socket(PageKind kind, const std::shared_ptr<PageSocket>& socket) {
        auto& list = sockets_[index(kind)];
        std::erase_if(list, [](const std::weak_ptr<PageSocket>& w) { return w.expired(); });
        list.push_back(socket);
    }

    // A frame from a page: "m" and a message, "n" and a link to follow, "w" and a window to open.
    void on_frame(PageKind kind, std::string_view frame) {
        if (frame.empty()) return;
        std::string_view text = frame.substr(1);
        const LinkPolicy policy = kind == PageKind::Main ? LinkPolicy::OpenOutsideInBrowser : LinkPolicy::BlockOutside;
        NavigationDecision decision;
        switch (frame.front()) {
            case 'm': deliver(kind, std::string(text)); return;
            case 'n': decision = decide_navigation(policy, text, origin_); break;
            case 'w': decision = decide_new_window(policy, text); break;
            default: return;
        }
        if (decision.open_in_browser)
            deliver(PageKind::Main, R"({"action":"openURL","url":)" + json_string(to_valid_utf8(text)) + "}");
    }

    void push(PageKind kind, const std::string& script) {
        // A WebSocket text frame must be UTF-8, or the browser drops the connection.
        auto shared = std::make_shared<const std::string>(to_valid_utf8(script));
        asio::post(io_, [this, kind, shared] {
            auto& list = sockets_[index(kind)];
            for (const auto& weak : list)
                if (auto socket = weak.lock()) socket->send(shared);
            // Only now, not while the list is walked: a send may have dropped its page.
            std::erase_if(list, [](const std::weak_ptr<PageSocket>& weak) {
                auto socket = weak.lock();
                return !socket || socket->dropped();
            });
        });
    }

private:
    static std::size_t index(PageKind kind) { return kind == PageKind::Main ? 0 : 1; }

    void deliver(PageKind kind, std::string text) {
        if (callbacks_.deliver) callbacks_.deliver(kind, std::move(text));
    }

    void accept_next() {
        acceptor_.async_accept(io_, [this](beast::error_code ec, tcp::socket socket) {
            if (!ec) std::make_shared<HttpConnection>(std::move(socket), *this)->read_next();
            if (acceptor_.is_open()) accept_next();
        });
    }

    void run() {
        for (;;) {
            try {
                io_.run();
                return;
            } catch (...) {
                // A handler that threw loses its connection; the bridge itself goes on.
            }
        }
    }

    asio::io_context io_{1};
    tcp::acceptor acceptor_{io_};
    std::thread thread_;
    BridgeCallbacks callbacks_;
    std::string secret_;
    std::uint16_t port_ = 0;
    std::string host_, origin_, cookie_name_;
    std::array<std::vector<std::weak_ptr<PageSocket>>, 2> sockets_;
    BridgeView main_view_{*this, PageKind::Main};
    BridgeView toast_view_{*this, PageKind::Toast};
};

void BridgeView::run_script(const std::string& script) { bridge_.push(kind_, script); }

void PageSocket::accept(Request request) {
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.read_message_max(kMessageLimit);
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
        if (ec) return;
        self->bridge_.add_socket(self->kind_, self);
        self->read_next();
    });
}

void PageSocket::read_next() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
        if (ec) return;
        std::string frame = beast::buffers_to_string(self->buffer_.data());
        self->buffer_.consume(self->buffer_.size());
        self->bridge_.on_frame(self->kind_, frame);
        self->read_next();
    });
}

void HttpConnection::read_next() {
    parser_.emplace();
    parser_->body_limit(kRequestBodyLimit);
    stream_.expires_after(kIdleTimeout);
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
        if (ec) return;
        self->on_request(self->parser_->release());
    });
}

void HttpConnection::on_request(Request request) {
    const bool upgrade = websocket::is_upgrade(request);
    if (request.method() != http::verb::get) {
        reply(text_response(request, http::status::method_not_allowed, "Only GET is served here."));
        return;
    }
    if (auto why = bridge_.wrong_host(request)) {
        reply(text_response(request, http::status::forbidden, "Forbidden: " + *why + "."));
        return;
    }
    if (!upgrade) {
        if (auto redirect = bridge_.key_redirect(request)) {
            reply(std::move(*redirect));
            return;
        }
    }
    if (auto why = bridge_.refusal(request, upgrade)) {
        reply(text_response(request, http::status::forbidden, "Forbidden: " + *why + "."));
        return;
    }
    if (upgrade) {
        std::string_view target = request.target();
        std::optional<PageKind> kind;
        if (target == "/ipc/main") kind = PageKind::Main;
        if (target == "/ipc/toast") kind = PageKind::Toast;
        if (!kind) {
            reply(text_response(request, http::status::not_found, "No such channel."));
            return;
        }
        stream_.expires_never();
        std::make_shared<PageSocket>(stream_.release_socket(), bridge_, *kind)->accept(std::move(request));
        return;
    }
    reply(bridge_.page_response(request));
}

}  // namespace

std::unique_ptr<BridgeHost> BridgeHost::start(BridgeCallbacks callbacks, std::string& error) {
    std::array<std::uint8_t, kSecretBytes> bytes{};
    if (!secure_random_bytes(bytes)) {
        error = "The page bridge could not get a secret from the system's random generator.";
        return nullptr;
    }
    try {
        auto bridge = std::make_unique<Bridge>(std::move(callbacks), to_hex(bytes));
        if (!bridge->listen(error)) return nullptr;
        return bridge;
    } catch (const std::exception& e) {
        error = std::string("The page bridge could not start: ") + e.what();
        return nullptr;
    }
}

bool write_bridge_address(const BridgeHost& bridge, const std::string& path) {
    std::ofstream out(utf8_path(path), std::ios::binary | std::ios::trunc);
    out << bridge.secret_address() << '\n';
    out.close();
    return static_cast<bool>(out);
}

}  // namespace brimlet
