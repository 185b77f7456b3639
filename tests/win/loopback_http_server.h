#pragma once
// A small HTTP server on 127.0.0.1 for the update tests: it answers GET requests from a table of
// paths, and can leave a path's requests unanswered to stand for a server that has died. It
// listens on no other address and reads at most 16 KiB of a request.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace brimlet::testing {

class LoopbackHttpServer {
public:
    LoopbackHttpServer();  // listening on a free port, or port() 0 when it could not start
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Answers GET `path` (the query is ignored) with this status and body.
    void serve(const std::string& path, std::string body, int status = 200);
    // Accepts GET `path` and never answers.
    void never_answer(const std::string& path);
    // Answers GET `path` with a redirect to `location`.
    void redirect(const std::string& path, const std::string& location, int status = 302);
    // Answers GET `path` with its headers at once and then the body one byte every `interval_ms`,
    // on a thread of its own, until the client goes or the server ends.
    void trickle(const std::string& path, std::string body, int interval_ms);
    // Request targets (path and query) in the order they arrived.
    std::vector<std::string> requests() const;

    struct State;

private:
    std::shared_ptr<State> state_;
    std::uint16_t port_ = 0;
};

}  // namespace brimlet::testing
