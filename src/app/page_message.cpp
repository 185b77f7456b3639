/*
 * Parses a page's JSON message into a PageRequest. Only a broken document or an unusable "action"
 * rejects the message; other fields of the wrong type fall back to their defaults, so callers must
 * check the values they need.
 */
#include "app/page_message.h"

#include <rapidjson/document.h>

namespace brimlet {
namespace {

using Value = rapidjson::Value;

// The pointer leads into the parsed document and is valid only while that document lives.
const Value* member(const Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::string string_field(const Value& object, const char* key) {
    const Value* v = member(object, key);
    // The explicit length keeps text after an embedded NUL.
    return (v && v->IsString()) ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

double number_field(const Value& object, const char* key) {
    const Value* v = member(object, key);
    return (v && v->IsNumber()) ? v->GetDouble() : 0.0;
}

}  // namespace

std::optional<PageRequest> parse_page_message(std::string_view json) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    const Value* action = member(doc, "action");
    if (!action || !action->IsString()) return std::nullopt;

    PageRequest r;
    r.action = std::string(action->GetString(), action->GetStringLength());
    r.name = string_field(doc, "name");
    r.new_name = string_field(doc, "newName");
    r.bundle_id = string_field(doc, "bundleID");
    r.url = string_field(doc, "url");
    r.screen = string_field(doc, "screen");
    // -1, 2.5 and "3" are not unsigned integers, so index stays 0.
    if (const Value* index = member(doc, "index"); index && index->IsUint64()) r.index = index->GetUint64();
    // Without a "unit" object, r.unit keeps its default; inside one, each missing number reads as
    // 0.
    if (const Value* unit = member(doc, "unit"); unit && unit->IsObject()) {
        r.unit = Unit{number_field(*unit, "x"), number_field(*unit, "y"), number_field(*unit, "w"),
                      number_field(*unit, "h")};
    }
    return r;
}

}  // namespace brimlet
