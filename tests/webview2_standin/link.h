#pragma once
// The loopback link to the driver that runs the browser. One JSON object per line each way:
// the stand-in sends operations ("op"), the driver sends replies ("reply": the request's id)
// and events ("ev"), which the reader thread posts to the loop.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace standin {

class Message {
public:
    explicit Message(const char* op);
    Message& text(const char* key, std::string_view value);
    Message& number(const char* key, double value);
    Message& flag(const char* key, bool value);
    Message& pairs(const char* key, const std::vector<std::pair<std::string, std::string>>& values);
    std::string line();

private:
    rapidjson::StringBuffer buffer_;
    rapidjson::Writer<rapidjson::StringBuffer> writer_{buffer_};
};

using Handler = std::function<void(const rapidjson::Value&)>;

// Connects to the driver named by BRIMLET_STANDIN_DRIVER ("127.0.0.1:PORT") when the first
// user comes; the last user's release closes the link and joins its reader.
bool link_acquire();
void link_release();
// At the end of the process: the replies still awaited are let go (with what they hold) and the
// link no longer waits for its reader, which the process has ended; gives how many there were.
int link_drop();
bool send(Message& message);
int next_id();
// The driver's reply to the request `id`, on the loop.
void on_reply(int id, Handler handler);
// Events naming this view ("view": id), on the loop, until forgotten.
void on_view_events(int view, Handler handler);
void forget_view(int view);
// Events naming no view (the browser's exit, hooks, the end of the link), on the loop.
int on_link_events(Handler handler);
void forget_link_events(int id);

std::string string_of(const rapidjson::Value& object, const char* key);
double number_of(const rapidjson::Value& object, const char* key, double fallback = 0);
bool flag_of(const rapidjson::Value& object, const char* key);

}  // namespace standin
