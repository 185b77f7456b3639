#include "web/page_scripts.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "text/json_string.h"

namespace brimlet {

std::string main_page_script(std::string_view message) { return "brimletReceive(" + std::string(message) + ")"; }

std::string state_message(std::string_view document) {
    return "{type: 'state', state: " + std::string(document) + "}";
}

std::string show_pane_message(std::string_view pane) {
    return "{\"type\":\"show\",\"pane\":" + json_string(pane) + "}";
}

std::string notify_message(std::string_view text, std::string_view kind, bool silent) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("type");
    w.String("notify");
    w.Key("text");
    w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    w.Key("kind");
    w.String(kind.data(), static_cast<rapidjson::SizeType>(kind.size()));
    if (silent) {
        w.Key("silent");
        w.Bool(true);
    }
    w.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace brimlet
