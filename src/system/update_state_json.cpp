#include "system/update_state_json.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace brimlet {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void string_or_null(Writer& w, const std::optional<std::string>& text) {
    if (text) w.String(text->data(), static_cast<rapidjson::SizeType>(text->size()));
    else w.Null();
}

}  // namespace

std::string update_state_json(const UpdaterState& state, bool automatic) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    const std::optional<Feed>& offer = state.offer;
    w.StartObject();
    w.Key("status");
    w.String(update_status_word(state.status));
    w.Key("version");
    string_or_null(w, offer ? std::optional<std::string>(offer->version) : std::nullopt);
    w.Key("notes");
    string_or_null(w, offer ? offer->notes : std::nullopt);
    w.Key("changes");
    // Written by the feed reader as compact JSON already; passed on as it is.
    const std::string changes = offer ? offer->changes_json : "null";
    w.RawValue(changes.data(), changes.size(), rapidjson::kObjectType);
    w.Key("automatic");
    w.Bool(automatic);
    w.Key("current");
    w.String(state.current_version.data(), static_cast<rapidjson::SizeType>(state.current_version.size()));
    w.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace brimlet
