#include "web/page_scripts.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace brimlet {
namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void write_string(JsonWriter& w, std::string_view s) { w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }

std::string text_of(const rapidjson::StringBuffer& buffer) { return {buffer.GetString(), buffer.GetSize()}; }

}  // namespace

std::string main_page_script(std::string_view message) {
    return "brimletReceive(" + std::string(message) + ")";
}

std::string state_message(std::string_view document) {
    return "{type: 'state', state: " + std::string(document) + "}";
}

std::string show_pane_message(std::string_view pane) {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("type");
    w.String("show");
    w.Key("pane");
    write_string(w, pane);
    w.EndObject();
    return text_of(buffer);
}

std::string notify_message(std::string_view text, std::string_view kind, bool silent) {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("type");
    w.String("notify");
    w.Key("text");
    write_string(w, text);
    w.Key("kind");
    write_string(w, kind);
    if (silent) {
        w.Key("silent");
        w.Bool(true);
    }
    w.EndObject();
    return text_of(buffer);
}

}  // namespace brimlet
