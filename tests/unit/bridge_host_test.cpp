// The bridge's refusals, from a client on this machine, as a browser or another program would
// try them. Runs natively and, cross-compiled, under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "web/bridge_host.h"
#include "web/embedded_pages.h"
#include "web/ipc_script.h"

namespace brimlet {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// What the bridge hands to the program, in order.
struct Delivered {
    // The bridge adds items while the test is waiting for them on its own thread, so both sides go
    // through this lock.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<PageKind, std::string>> items;

    void add(PageKind kind, std::string text) {
        std::lock_guard lock(mutex);
        items.emplace_back(kind, std::move(text));
        changed.notify_all();
    }
    // Waits until `count` items have come, or `patience` has passed.
    std::vector<std::pair<PageKind, std::string>> wait_for(std::size_t count,
                                                            std::chrono::milliseconds patience = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex);
        // Returns as soon as there are enough items. When the time runs out it still returns what
        // has come, so callers have to check the size. A count of 0 is met at once and gives a
        // plain look at the list.
        changed.wait_for(lock, patience, [&] { return items.size() >= count; });
        // The copy is made while the lock is still held, so later arrivals cannot change what the
        // caller looks at.
        return items;
    }
};

class Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Two functions are handed in: the first finds the PNG for an icon id and knows a single
        // one, the second takes what the pages send.
        bridge = BridgeHost::start({[](const std::string& id) -> std::optional<std::vector<std::uint8_t>> {
                                        if (id != "C:\\a.exe") return std::nullopt;
                                        return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'};
                                    },
                                    [this](PageKind kind, std::string text) { delivered.add(kind, std::move(text)); }},
                                   error);
        ASSERT_TRUE(bridge) << error;
        host = "brimlet.localhost:" + std::to_string(bridge->port());
        const std::string address = bridge->secret_address();
        // Skips the four characters of "key=" and takes the rest, so the secret has to be the last
        // part of the address.
        secret = address.substr(address.find("key=") + 4);
        // Browsers do not keep cookies apart by port, so the port is part of the cookie's name;
        // two bridges on one machine would otherwise overwrite each other's.
        cookie = "brimlet-" + std::to_string(bridge->port()) + "=" + secret;
    }

    // Makes one request over a connection of its own. The connection goes straight to the loopback
    // address, so the Host header can claim any name, just as a hostile page or program could.
    http::response<http::string_body> get(const std::string& target, const std::string& host_header,
                                          const std::string& cookie_header) {
        asio::io_context io;
        beast::tcp_stream stream(io);
        stream.connect(tcp::endpoint(asio::ip::address_v4::loopback(), bridge->port()));
        // The 11 stands for HTTP/1.1.
        http::request<http::empty_body> request{http::verb::get, target, 11};
        request.set(http::field::host, host_header);
        if (!cookie_header.empty()) request.set(http::field::cookie, cookie_header);
        http::write(stream, request);
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(stream, buffer, response);
        return response;
    }

    // Opens a page's WebSocket with the given headers; the handshake's error when refused.
    beast::error_code open_socket(websocket::stream<tcp::socket>& ws, const std::string& target,
                                  const std::string& origin, const std::string& cookie_header,
                                  const std::string& host_header = "") {
        ws.next_layer().connect(tcp::endpoint(asio::ip::address_v4::loopback(), bridge->port()));
        // The decorator runs during the handshake below, while the strings it refers to are still
        // alive. An empty value leaves its header out altogether, which is not the same as sending
        // it empty.
        ws.set_option(websocket::stream_base::decorator([&](websocket::request_type& r) {
            if (!origin.empty()) r.set(http::field::origin, origin);
            if (!cookie_header.empty()) r.set(http::field::cookie, cookie_header);
        }));
        beast::error_code ec;
        websocket::response_type response;
        ws.handshake(response, host_header.empty() ? host : host_header, target, ec);
        // A refused handshake still fills in the response, so the status tells a refusal by the
        // bridge from a connection that simply broke.
        last_handshake_status = response.result_int();
        return ec;
    }

    std::string origin() const { return "http://" + host; }

    // Opens a main-page socket and waits until the bridge has taken it in: the client's handshake
    // ends before the bridge adds the socket to its pages, and a script pushed in between goes
    // only to the pages the bridge already has. The bridge reads a page only once it has it.
    void open_page(websocket::stream<tcp::socket>& ws) {
        // An error code converts to true when it holds an error, so ASSERT_FALSE here means that
        // the socket opened.
        ASSERT_FALSE(open_socket(ws, "/ipc/main", origin(), cookie));
        // A test may open several pages one after another, so the message to wait for is the one
        // after those that have already come.
        const std::size_t before = delivered.wait_for(0, std::chrono::milliseconds(0)).size();
        ws.write(asio::buffer(std::string(R"(m{"action":"joined"})")));
        ASSERT_EQ(delivered.wait_for(before + 1).size(), before + 1);
    }

    // The next frame, or what ended the socket; a frame that does not come within 10 s is
    // timed_out, so a bridge that stops sending fails the test instead of hanging it.
    static beast::error_code read_frame(asio::io_context& io, websocket::stream<tcp::socket>& ws, std::string& frame) {
        beast::flat_buffer buffer;
        // Stays empty until the handler has run, which tells a read that is still waiting from one
        // that ended with or without an error.
        std::optional<beast::error_code> result;
        ws.async_read(buffer, [&](beast::error_code ec, std::size_t) { result = ec; });
        // A context that has run out of work stays stopped, so without this a second call would
        // return at once without reading.
        io.restart();
        // Comes back as soon as the read is done; the ten seconds only pass in full when nothing
        // arrives.
        io.run_for(std::chrono::seconds(10));
        if (!result) {
            // The handler refers to buffer and result, which are local. The read is cancelled and
            // the context run once more, so that the handler has finished before they go out of
            // scope.
            ws.next_layer().cancel();
            io.restart();
            io.run();
            return asio::error::timed_out;
        }
        frame = beast::buffers_to_string(buffer.data());
        return *result;
    }

    // Declared before the bridge and so destroyed after it: the bridge's callback writes into this
    // object for as long as the bridge lives.
    Delivered delivered;
    std::unique_ptr<BridgeHost> bridge;
    std::string host, secret, cookie;
    unsigned last_handshake_status = 0;
};

TEST_F(Bridge, ListensOnLoopbackOnly) {
    EXPECT_EQ(bridge->origin(), "http://brimlet.localhost:" + std::to_string(bridge->port()));
    EXPECT_GT(bridge->port(), 0);
    // Each hex digit carries 4 bits, so 32 of them make 128.
    EXPECT_EQ(secret.size(), 32u) << "128 bits as hex";
    // Another address of the loopback range is another address: nothing listens there.
    asio::io_context io;
    tcp::socket socket(io);
    beast::error_code ec;
    socket.connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.2"), bridge->port()), ec);
    EXPECT_TRUE(ec) << "a listener on every address would have accepted this";
}

TEST_F(Bridge, EachBridgeHasItsOwnSecret) {
    std::string error;
    // No functions are given, as this bridge only has to start and is not sent any request.
    auto other = BridgeHost::start({}, error);
    ASSERT_TRUE(other) << error;
    EXPECT_NE(other->port(), bridge->port());
    const std::string other_address = other->secret_address();
    EXPECT_NE(other_address.substr(other_address.find("key=")), "key=" + secret);
}

TEST_F(Bridge, RefusesRequestsWithoutTheSecretOrForAnotherHost) {
    struct Case { std::string target, host, cookie; };
    const std::string port = std::to_string(bridge->port());
    const Case cases[] = {
        {"/index.html", host, ""},                                   // no secret
        {"/index.html", host, "brimlet-" + port + "=0123456789abcdef0123456789abcdef"},  // a wrong one
        {"/index.html", host, "brimlet-" + port + "=" + secret.substr(1)},
        {"/index.html", host, "brimlet-1=" + secret},               // another bridge's cookie name
        {"/index.html?key=0123456789abcdef0123456789abcdef", host, ""},
        {"/index.html", "127.0.0.1:" + port, cookie},               // the right secret, another host
        {"/index.html", "evil.example:" + port, cookie},
        {"/index.html", "brimlet.localhost:1", cookie},
        {"/index.html", "brimlet.localhost", cookie},
        {"/index.html?key=" + secret, "evil.example", ""},
        {"/icon/C%3A%5Ca.exe", host, ""},
    };
    for (const Case& c : cases) {
        auto r = get(c.target, c.host, c.cookie);
        EXPECT_EQ(r.result(), http::status::forbidden) << c.target << " " << c.host << " " << c.cookie;
        // The body names a reason, which also shows that the answer is the bridge's own refusal
        // and not an error from somewhere else.
        EXPECT_TRUE(r.body().starts_with("Forbidden: ")) << r.body();
        // A refusal must not hand out the cookie, not even in the case where the address holds the
        // right key but the host is wrong.
        EXPECT_EQ(r[http::field::set_cookie], "");
    }
}

TEST_F(Bridge, TheSecretAddressSetsAStrictCookieAndTheCookieServesThePages) {
    // The key is exchanged for a cookie and the browser sent on to the same page without it, so
    // the secret does not stay in the address.
    auto redirect = get("/index.html?key=" + secret, host, "");
    EXPECT_EQ(redirect.result(), http::status::see_other);
    EXPECT_EQ(redirect[http::field::location], "/index.html");
    EXPECT_EQ(redirect[http::field::set_cookie], cookie + "; Path=/; HttpOnly; SameSite=Strict");

    // Host names do not depend on letter case, so this spelling must be let in like the usual one.
    auto page = get("/index.html", "Brimlet.LocalHost:" + std::to_string(bridge->port()), cookie);
    EXPECT_EQ(page.result(), http::status::ok);
    EXPECT_EQ(page[http::field::content_type], "text/html; charset=utf-8");
    EXPECT_EQ(page.body(), with_script(main_page_document(), bridge_ipc_script("main")));
    // The inner find gives the end of the first script and the outer one the start of the next.
    // The channel's address has to come before that, which puts it inside the first script.
    EXPECT_LT(page.body().find("/ipc/main"), page.body().find("<script", page.body().find("</script>")))
        << "the channel is defined before any script of the page";

    // The cookie is found between others, and the query after the page's name does not get in the
    // way.
    auto toast = get("/toast.html?x=1", host, "other=1; " + cookie + "; more=2");
    EXPECT_EQ(toast.result(), http::status::ok);
    EXPECT_NE(toast.body().find("/ipc/toast"), std::string::npos);

    // The id is percent-encoded: %3A is the colon and %5C the backslash, so the lookup is asked
    // for C:\a.exe.
    auto icon = get("/icon/C%3A%5Ca.exe", host, cookie);
    EXPECT_EQ(icon.result(), http::status::ok);
    EXPECT_EQ(icon[http::field::content_type], "image/png");
    EXPECT_EQ(icon.body(), "\x89PNG");
    // The lookup gives nothing for C:\b.exe, so the status is 404, while the content type is still
    // that of an image.
    auto missing = get("/icon/C%3A%5Cb.exe", host, cookie);
    EXPECT_EQ(missing.result(), http::status::not_found);
    EXPECT_EQ(missing[http::field::content_type], "image/png");
    EXPECT_EQ(get("/nothing", host, cookie).result(), http::status::not_found);
    EXPECT_TRUE(delivered.items.empty());
}

TEST_F(Bridge, RefusesWebSocketsFromAnotherOriginOrWithoutTheSecret) {
    struct Case { std::string origin, cookie, host; };
    // The origin is compared as a whole: a missing port, https in place of http, or a slash at the
    // end is enough for a refusal. The last three cases have the right origin but lack the cookie,
    // have a wrong one, or name another host.
    const Case cases[] = {
        {"", cookie, ""},
        {"http://evil.example", cookie, ""},
        {"http://brimlet.localhost", cookie, ""},
        {"https://" + host, cookie, ""},
        {origin() + "/", cookie, ""},
        {origin(), "", ""},
        {origin(), "brimlet-" + std::to_string(bridge->port()) + "=00000000000000000000000000000000", ""},
        {origin(), cookie, "127.0.0.1:" + std::to_string(bridge->port())},
    };
    for (const Case& c : cases) {
        asio::io_context io;
        websocket::stream<tcp::socket> ws(io);
        beast::error_code ec = open_socket(ws, "/ipc/main", c.origin, c.cookie, c.host);
        EXPECT_TRUE(ec) << c.origin << " " << c.cookie << " " << c.host;
        // The status is checked as well as the error, since a dropped connection would also give
        // an error.
        EXPECT_EQ(last_handshake_status, 403u) << c.origin << " " << c.cookie << " " << c.host;
        // Should a socket be let in against expectation, this message is sent so that the check
        // after the loop sees the consequence too.
        if (!ec) ws.write(asio::buffer(std::string(R"(m{"action":"save","name":"x"})")));
    }
    // Nothing is expected, so this waits the full 300 ms to give a wrongly accepted message time
    // to arrive.
    EXPECT_TRUE(delivered.wait_for(1, std::chrono::milliseconds(300)).empty()) << "nothing reaches the program";
}

TEST_F(Bridge, CarriesMessagesInOrderAndScriptsToTheirPage) {
    asio::io_context io;
    websocket::stream<tcp::socket> main(io), toast(io);
    ASSERT_FALSE(open_socket(main, "/ipc/main", origin(), cookie));
    ASSERT_FALSE(open_socket(toast, "/ipc/toast", origin(), cookie));
    // The leading m marks a message for the program; the bridge takes it off before passing the
    // rest on.
    for (int i = 0; i < 20; ++i) main.write(asio::buffer("m{\"action\":\"n" + std::to_string(i) + "\"}"));
    toast.write(asio::buffer(std::string(R"(m{"action":"ready"})")));
    main.write(asio::buffer(std::string("mnot json")));

    // Twenty numbered messages, the text that is not JSON and the toast's one make 22.
    auto items = delivered.wait_for(22);
    ASSERT_EQ(items.size(), 22u);
    std::vector<std::string> main_texts;
    // Order is promised within a page, not between the two sockets, so the toast's message may
    // come anywhere among the others.
    for (auto& [kind, text] : items) {
        if (kind == PageKind::Main) main_texts.push_back(text);
        else EXPECT_EQ(text, R"({"action":"ready"})");
    }
    ASSERT_EQ(main_texts.size(), 21u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(main_texts[i], "{\"action\":\"n" + std::to_string(i) + "\"}");
    EXPECT_EQ(main_texts[20], "not json") << "the text is passed on unchanged, even when it is not JSON";

    // A message from each page has arrived by now, so the bridge already has both of them and the
    // scripts cannot be pushed too early.
    bridge->view(PageKind::Toast).run_script("toastShown()");
    // The byte E9 is an é in Latin-1 but not valid UTF-8 on its own. It is replaced by EF BF BD,
    // the replacement character, as WebSocket text must be valid UTF-8.
    bridge->view(PageKind::Main).run_script("brimletReceive({\"t\":\"Caf\xE9\"})");
    beast::flat_buffer buffer;
    main.read(buffer);
    EXPECT_EQ(beast::buffers_to_string(buffer.data()), "brimletReceive({\"t\":\"Caf\xEF\xBF\xBD\"})")
        << "a frame the browser would refuse as invalid UTF-8 is mended";
    // Reading appends to the buffer, so the first frame has to be removed before the next one is
    // read.
    buffer.clear();
    toast.read(buffer);
    EXPECT_EQ(beast::buffers_to_string(buffer.data()), "toastShown()");
}

TEST_F(Bridge, OutsideLinksOfTheMainPageBecomeOpenUrlAndTheToastsDoNothing) {
    asio::io_context io;
    websocket::stream<tcp::socket> main(io), toast(io);
    ASSERT_FALSE(open_socket(main, "/ipc/main", origin(), cookie));
    ASSERT_FALSE(open_socket(toast, "/ipc/toast", origin(), cookie));
    toast.write(asio::buffer(std::string("nhttps://example.com/toast")));
    toast.write(asio::buffer(std::string("whttps://example.com/toast-window")));
    main.write(asio::buffer("n" + origin() + "/index.html"));  // its own page: followed, not handed over
    // The quotation mark in this address must be escaped when it is put into JSON, or it would end
    // the string early.
    main.write(asio::buffer(std::string("nhttps://example.com/a\"b")));
    // The same address sent with n above is ignored as the page's own; sent with w it is handed
    // over, even though it belongs to the bridge.
    main.write(asio::buffer("w" + origin() + "/index.html"));
    main.write(asio::buffer(std::string("xhttps://example.com/unknown-frame")));
    // Messages of one page keep their order, so once this one has come, whatever the earlier
    // frames of the main page led to has come as well.
    main.write(asio::buffer(std::string(R"(m{"action":"last"})")));

    // Of the main page's five frames three lead to a message: the outside link, its own page sent
    // with w, and the last one. The toast's two links and the frame with an unknown first letter
    // lead to none.
    auto items = delivered.wait_for(3);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], (std::pair<PageKind, std::string>{PageKind::Main, R"({"action":"openURL","url":"https://example.com/a\"b"})"}));
    EXPECT_EQ(items[1], (std::pair<PageKind, std::string>{PageKind::Main, R"({"action":"openURL","url":")" + origin() + R"(/index.html"})"}));
    EXPECT_EQ(items[2].second, R"({"action":"last"})");
}

// A page that stops reading while the program pushes states is owed only the newest one.
TEST_F(Bridge, APageThatStopsReadingIsSentOnlyTheNewestStateWhenItReadsAgain) {
    asio::io_context io;
    websocket::stream<tcp::socket> stalled(io);
    open_page(stalled);
    // 200 states of 1 MiB each are far more than the socket buffers can take, so most of them have
    // to wait in the bridge while the page is not reading.
    const std::string filler(1 << 20, 'x');
    const int pushes = 200;
    for (int i = 0; i < pushes; ++i)
        bridge->view(PageKind::Main).run_script("brimletReceive({type: 'state', state: {\"n\": " + std::to_string(i) +
                                                ", \"f\": \"" + filler + "\"}})");
    // This comes last and is not a state, so it cannot be replaced by one. It also tells the loop
    // below that nothing more will follow.
    bridge->view(PageKind::Main).run_script("brimletReceive({type: 'notify', text: 'after'})");
    int states = 0;
    std::string last_state;
    for (;;) {
        beast::flat_buffer buffer;
        stalled.read(buffer);
        std::string frame = beast::buffers_to_string(buffer.data());
        if (!is_state_script(frame)) {
            EXPECT_EQ(frame, "brimletReceive({type: 'notify', text: 'after'})") << "other scripts keep their place";
            break;
        }
        ++states;
        // Only the start is kept: it holds the number of the state, which is all that is compared,
        // and leaves out the filler.
        last_state = frame.substr(0, 50);
    }
    EXPECT_TRUE(last_state.starts_with("brimletReceive({type: 'state', state: {\"n\": 199, ")) << last_state;
    // What the sockets' buffers took before the page stalled, and the newest.
    EXPECT_LT(states, 30);
}

// Scripts that are not states cannot be replaced: a page that stays behind them is dropped,
// while a page that reads gets every one, in order. One case can pass only the bound on the
// number of scripts waiting, the other only the bound on their bytes.
TEST_F(Bridge, APageThatStaysBehindIsDroppedWhileAReadingPageGetsEverything) {
    struct Case {
        const char* name;
        std::size_t script_bytes;
        int pushes;
    };
    const Case cases[] = {
        {"many small notices (20 MiB in all)", 2 * 1024, 10000},
        {"few large notices (never 4,096 waiting)", 1024 * 1024, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reading page is served on a thread of its own, so each socket gets its own context
        // and read_frame can run the two independently.
        asio::io_context stalled_io, reading_io;
        websocket::stream<tcp::socket> stalled(stalled_io), reading(reading_io);
        open_page(stalled);
        open_page(reading);
        const std::string filler(c.script_bytes, 'y');
        // Builds the same text for pushing and for checking. The number at the front makes a lost
        // or swapped script show up as a mismatch.
        auto script = [&](int i) { return "brimletReceive({type: 'notify', text: '" + std::to_string(i) + filler + "'})"; };

        std::atomic<int> read_by_reader = 0;
        std::atomic<bool> reader_done = false;
        // Not atomic, so it may only be looked at after the join below.
        beast::error_code reader_error;
        std::thread reader([&] {
            std::string frame;
            while (read_by_reader < c.pushes) {
                reader_error = read_frame(reading_io, reading, frame);
                // Stops at the first error or wrong frame, so the count is that of the scripts
                // which came without a gap from the beginning.
                if (reader_error || frame != script(read_by_reader)) break;
                ++read_by_reader;
            }
            // Set on failure too; the pushing loop would otherwise wait forever for a reader that
            // has given up.
            reader_done = true;
        });
        // The reading page is never let fall more than 8 MiB behind, well within what may wait.
        const int most_behind = static_cast<int>(std::min<std::size_t>(64, 8 * 1024 * 1024 / c.script_bytes));
        for (int i = 0; i < c.pushes; ++i) {
            while (i - read_by_reader > most_behind && !reader_done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // One push goes to both main pages, so the stalled one is sent exactly what the
            // reading one gets.
            bridge->view(PageKind::Main).run_script(script(i));
        }
        // After this the counter and the error are final and can be read without a race.
        reader.join();
        EXPECT_EQ(read_by_reader, c.pushes) << "then " << reader_error.message();

        // The stalled page gets what had gone out before it was dropped, in order, then the end.
        int read_by_stalled = 0;
        std::string frame;
        beast::error_code ec;
        // Ends at the first error, which is expected to come well before all the scripts have been
        // read.
        while (read_by_stalled < c.pushes && !(ec = read_frame(stalled_io, stalled, frame))) {
            ASSERT_EQ(frame, script(read_by_stalled));
            ++read_by_stalled;
        }
        // A timeout would mean that the connection is still open and merely silent, so only a real
        // end counts as having been dropped.
        EXPECT_TRUE(ec && ec != asio::error::timed_out) << "the stalled page was let go: " << ec.message();
        EXPECT_LT(read_by_stalled, c.pushes);
    }
}

}  // namespace
}  // namespace brimlet
