/*
 * Carries JSON lines between the loop and the driver over one TCP socket shared by a count of
 * users. A Message is built field by field and written by send; incoming bytes are split into
 * lines on the reader thread, which only posts them, and dispatch later hands each one to a reply,
 * view or link handler. The handler maps have no lock, so they belong to the loop's thread.
 * link_acquire must succeed before send can, and the last link_release clears the handlers.
 */
#include "link.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "hooks.h"
#include "log.h"
#include "loop.h"
#include "object.h"
#include "text.h"

namespace standin {
namespace {

// A driver line longer than this ends the link rather than the memory.
constexpr std::size_t kMaxLine = 64u << 20;

SOCKET link_socket = INVALID_SOCKET;
std::thread reader;
std::mutex send_mutex;
int users = 0;
bool process_ending = false;
// Raised when a link opens and again when it closes. Posted lines carry their reader's value, so
// if the first link ran as 1, its leftovers find 2 or 3 here and are dropped.
int generation = 0;
int last_id = 0;
// Replies are used once; entries in the two maps below stay until forgotten or until the link
// closes.
std::map<int, Handler> replies;
std::map<int, Handler> views;
std::map<int, Handler> link_handlers;

void dispatch(int from_generation, const std::string& line) {
    if (from_generation != generation) return;
    rapidjson::Document doc;
    // The iterative parser keeps its state on the heap, so deeply nested JSON cannot exhaust the
    // call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(line.data(), line.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        log_line("driver sent something that is not an object: " + line);
        return;
    }
    // The order decides: an object with both "reply" and "view" goes to the reply handler only. A
    // missing or non-numeric id reads as 0, which next_id does not give out as it starts at 1.
    if (doc.HasMember("reply")) {
        auto found = replies.find(static_cast<int>(number_of(doc, "reply")));
        if (found == replies.end()) return;
        // Taken out of the map before it runs, so the handler may register further replies, or
        // release the link and clear the map, without destroying itself mid-call.
        Handler handler = std::move(found->second);
        replies.erase(found);
        handler(doc);
    } else if (doc.HasMember("view")) {
        auto found = views.find(static_cast<int>(number_of(doc, "view")));
        if (found != views.end()) {
            Handler handler = found->second;  // it may forget itself
            handler(doc);
        }
    } else if (string_of(doc, "ev") == "hook") {
        add_hooks(string_of(doc, "failures"));
    } else if (string_of(doc, "ev") == "report") {
        log_line("live objects: " + live_objects() + "; pending tasks: " + std::to_string(pending_tasks()));
    } else {
        // Iterates over a copy because a handler may add or forget entries. One that is forgotten
        // during this pass still gets the event.
        for (auto& [id, handler] : std::map<int, Handler>(link_handlers)) handler(doc);
    }
}

void read_lines(SOCKET from, int from_generation) {
    std::string buffer;
    char chunk[65536];
    for (;;) {
        int got = recv(from, chunk, sizeof chunk, 0);
        if (got <= 0) break;
        buffer.append(chunk, static_cast<std::size_t>(got));
        std::size_t start = 0;
        // A recv can end anywhere in a line. With "a\nbc" in the buffer, "a" is posted and "bc"
        // waits for the next chunk.
        for (std::size_t end; (end = buffer.find('\n', start)) != std::string::npos; start = end + 1) {
            post("driver event", [from_generation, line = buffer.substr(start, end - start)] { dispatch(from_generation, line); });
        }
        buffer.erase(0, start);
        if (buffer.size() > kMaxLine) break;
    }
    // Goes through the same queue as the lines, so it arrives after them. It has neither "reply"
    // nor "view" and reaches the link handlers, unless a release has already raised the
    // generation.
    post("driver link closed", [from_generation] { dispatch(from_generation, R"({"ev":"linkClosed"})"); });
}

SOCKET connect_driver() {
    std::string address = utf8(environment_variable(L"BRIMLET_STANDIN_DRIVER").c_str());
    std::size_t colon = address.rfind(':');
    if (colon == std::string::npos) {
        log_line("BRIMLET_STANDIN_DRIVER is not set: no browser behind the stand-in");
        return INVALID_SOCKET;
    }
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return INVALID_SOCKET;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<u_short>(std::strtoul(address.c_str() + colon + 1, nullptr, 10)));
    inet_pton(AF_INET, address.substr(0, colon).c_str(), &to.sin_addr);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return s;
    if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        log_line("the driver at " + address + " does not answer");
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

}  // namespace

// The constructor opens the JSON object and line() closes it, so fields go in between and line()
// is called once, at the end.
Message::Message(const char* op) {
    writer_.StartObject();
    text("op", op);
}

Message& Message::text(const char* key, std::string_view value) {
    writer_.Key(key);
    writer_.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    return *this;
}

Message& Message::number(const char* key, double value) {
    writer_.Key(key);
    writer_.Double(value);
    return *this;
}

Message& Message::flag(const char* key, bool value) {
    writer_.Key(key);
    writer_.Bool(value);
    return *this;
}

Message& Message::pairs(const char* key, const std::vector<std::pair<std::string, std::string>>& values) {
    writer_.Key(key);
    writer_.StartArray();
    for (const auto& [name, value] : values) {
        writer_.StartArray();
        writer_.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
        writer_.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
        writer_.EndArray();
    }
    writer_.EndArray();
    return *this;
}

std::string Message::line() {
    writer_.EndObject();
    // The newline is the frame. The writer escapes line breaks inside strings, so no other raw
    // newline can occur in a message.
    return std::string(buffer_.GetString(), buffer_.GetSize()) + "\n";
}

bool link_acquire() {
    if (users > 0) {
        ++users;
        return true;
    }
    // A failed connection leaves users at 0, so the next caller tries again.
    SOCKET s = connect_driver();
    if (s == INVALID_SOCKET) return false;
    link_socket = s;
    users = 1;
    reader = std::thread(read_lines, s, ++generation);
    return true;
}

void link_release() {
    if (users == 0 || --users > 0) return;
    // Closed in order: only our side first, then the reader takes what the driver still sends
    // until the driver closes its side. A socket closed with unread data in it is reset, and the
    // driver would lose the last operations sent (the views' closing among them).
    const DWORD drain_ms = 5000;  // a driver that never closes its side does not hold us for good
    // A recv that times out returns a negative value, which ends read_lines just as an orderly
    // close does.
    setsockopt(link_socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&drain_ms), sizeof drain_ms);
    shutdown(link_socket, SD_SEND);
    // Joining on the loop's thread does not deadlock: the reader posts its lines and never waits
    // for them to run.
    if (reader.joinable()) {
        if (process_ending) reader.detach();
        else reader.join();
    }
    closesocket(link_socket);
    link_socket = INVALID_SOCKET;
    ++generation;  // whatever the old reader posted is not for the next link
    // Destroying handlers can release what they captured. Should that lead back here, users is
    // already 0 and the call returns at once.
    replies.clear();
    views.clear();
    link_handlers.clear();
}

int link_drop() {
    // Set before the replies are let go, because that can reach link_release, which must then
    // detach the reader and not join it. The replies are swapped into a local map so that its own
    // clear does not touch the one being destroyed.
    process_ending = true;
    std::map<int, Handler> awaited;
    awaited.swap(replies);
    const int count = static_cast<int>(awaited.size());
    awaited.clear();  // may release the last environment, and with it the link
    if (reader.joinable()) reader.detach();  // a thread the process has ended
    return count;
}

bool send(Message& message) {
    std::string line = message.line();
    // Held for the whole line, since ::send may take only part of it and another thread's line
    // must not land in the middle.
    std::lock_guard lock(send_mutex);
    if (link_socket == INVALID_SOCKET) return false;
    for (std::size_t sent = 0; sent < line.size();) {
        int n = ::send(link_socket, line.data() + sent, static_cast<int>(line.size() - sent), 0);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

int next_id() { return ++last_id; }

// Register before sending the request if the caller is not on the loop's thread; a reply that
// finds no handler is dropped.
void on_reply(int id, Handler handler) { replies[id] = std::move(handler); }
void on_view_events(int view, Handler handler) { views[view] = std::move(handler); }
void forget_view(int view) { views.erase(view); }
int on_link_events(Handler handler) {
    int id = next_id();
    link_handlers[id] = std::move(handler);
    return id;
}

void forget_link_events(int id) { link_handlers.erase(id); }

// A missing key and a value of another type both give an empty string, so callers cannot tell them
// from an empty value.
std::string string_of(const rapidjson::Value& object, const char* key) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsString()) return {};
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

double number_of(const rapidjson::Value& object, const char* key, double fallback) {
    auto found = object.FindMember(key);
    return found != object.MemberEnd() && found->value.IsNumber() ? found->value.GetDouble() : fallback;
}

bool flag_of(const rapidjson::Value& object, const char* key) {
    auto found = object.FindMember(key);
    return found != object.MemberEnd() && found->value.IsBool() && found->value.GetBool();
}

}  // namespace standin
