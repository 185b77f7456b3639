/*
 * One accept thread polls the listening socket, reads a request, logs its target and answers from
 * the route table. It serves one client at a time, except that a trickled body gets a thread of
 * its own. One mutex guards the routes, the log and the lists of held sockets and trickle threads,
 * so routes can be changed while the server runs. The destructor raises the stop flag, joins the
 * threads and only then closes the remaining sockets.
 */
#include "loopback_http_server.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <thread>

namespace brimlet::testing {

struct LoopbackHttpServer::State {
    struct Route {
        int status = 200;
        std::string body;
        // When false, the client's socket is kept open and nothing is sent.
        bool answer = true;
        std::string location;
        // Pause between single bytes of the body; 0 sends it in one go.
        int trickle_ms = 0;
    };
    SOCKET listener = INVALID_SOCKET;
    std::atomic<bool> stop{false};
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::string, Route> routes;
    std::vector<std::string> requests;
    // Held open so that the client sees silence rather than a closed connection.
    std::vector<SOCKET> unanswered;
    std::vector<std::thread> tricklers;
};

namespace {

constexpr std::size_t kMaxRequestBytes = 16 * 1024;

// The request line's target, once the headers have arrived; empty when they do not.
std::string read_target(SOCKET client) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
        int got = recv(client, buffer, sizeof buffer, 0);
        // 0 means the client closed its side, a negative value an error.
        if (got <= 0) return {};
        request.append(buffer, static_cast<std::size_t>(got));
    }
    if (!request.starts_with("GET ")) return {};
    // For "GET /a?x=1 HTTP/1.1" the second space is at 10, so the target is the 6 characters from
    // 4: "/a?x=1".
    std::size_t end = request.find(' ', 4);
    return end == std::string::npos ? std::string() : request.substr(4, end - 4);
}

void send_all(SOCKET client, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        // send may take fewer bytes than offered, hence the loop. The cap keeps the length within
        // an int.
        int n = send(client, bytes.data() + sent, static_cast<int>(std::min<std::size_t>(bytes.size() - sent, 1 << 20)), 0);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

void handle(LoopbackHttpServer::State& state, SOCKET client) {
    std::string target = read_target(client);
    // Routes are looked up without the query, while the log keeps the full target. With no '?' the
    // whole target is the path.
    std::string path = target.substr(0, target.find('?'));
    LoopbackHttpServer::State::Route route{404, "not found", true};
    {
        std::lock_guard lock(state.mutex);
        state.requests.push_back(target);
        // The route is copied, so the lock need not be held while sending and a later change does
        // not touch this answer.
        if (auto it = state.routes.find(path); it != state.routes.end()) route = it->second;
        if (!route.answer) {
            state.unanswered.push_back(client);
            return;
        }
    }
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " X\r\nContent-Length: " +
                       std::to_string(route.body.size()) + "\r\nConnection: close\r\n";
    if (!route.location.empty()) head += "Location: " + route.location + "\r\n";
    head += "\r\n";
    if (route.trickle_ms > 0) {
        send_all(client, head);
        std::lock_guard lock(state.mutex);
        // The thread outlives this call, so it takes its own copy of the route. The reference to
        // the state stays valid because the destructor joins this thread.
        state.tricklers.emplace_back([&state, client, route] {
            for (std::size_t i = 0; i < route.body.size() && !state.stop; ++i) {
                if (send(client, route.body.data() + i, 1, 0) != 1) break;
                // Sleeps in slices of 50 ms to notice the stop flag soon. Intervals round up to a
                // multiple of 50: 120 ms becomes 150.
                for (int waited = 0; waited < route.trickle_ms && !state.stop; waited += 50) Sleep(50);
            }
            closesocket(client);
        });
        return;
    }
    send_all(client, head + route.body);
    shutdown(client, SD_SEND);
    closesocket(client);
}

void accept_loop(LoopbackHttpServer::State& state) {
    while (!state.stop) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(state.listener, &readable);
        // Waits 100 ms at most. A bare accept could block for good, and the destructor's join with
        // it.
        timeval wait{0, 100'000};
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
        SOCKET client = accept(state.listener, nullptr, nullptr);
        if (client != INVALID_SOCKET) handle(state, client);
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() : state_(std::make_shared<State>()) {
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return;
    state_->listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (state_->listener == INVALID_SOCKET) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then reads back which one.
    address.sin_port = 0;
    int length = sizeof address;
    if (bind(state_->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(state_->listener, 16) != 0 ||
        getsockname(state_->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    state_->thread = std::thread([state = state_] { accept_loop(*state); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    state_->stop = true;
    // There is no thread when the constructor returned early. The accept thread goes first, since
    // it alone adds tricklers and held sockets; after that the lists can be read without the lock.
    if (state_->thread.joinable()) state_->thread.join();
    for (std::thread& t : state_->tricklers) t.join();
    for (SOCKET s : state_->unanswered) closesocket(s);
    if (state_->listener != INVALID_SOCKET) closesocket(state_->listener);
    WSACleanup();
}

void LoopbackHttpServer::serve(const std::string& path, std::string body, int status) {
    std::lock_guard lock(state_->mutex);
    // Replaces any earlier route for the path.
    state_->routes[path] = {status, std::move(body), true};
}

void LoopbackHttpServer::redirect(const std::string& path, const std::string& location, int status) {
    std::lock_guard lock(state_->mutex);
    state_->routes[path] = {status, "", true, location};
}

void LoopbackHttpServer::trickle(const std::string& path, std::string body, int interval_ms) {
    std::lock_guard lock(state_->mutex);
    state_->routes[path] = {200, std::move(body), true, "", interval_ms};
}

void LoopbackHttpServer::never_answer(const std::string& path) {
    std::lock_guard lock(state_->mutex);
    // The status is a filler that is never sent.
    state_->routes[path] = {0, "", false};
}

std::vector<std::string> LoopbackHttpServer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

}  // namespace brimlet::testing
