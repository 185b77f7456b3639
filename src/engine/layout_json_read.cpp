#include <cstring>
#include <set>
#include <string_view>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/layout_json.h"

namespace brimlet {
namespace {

using Value = rapidjson::Value;

// One JSON object read as one record: each key may appear once, unknown keys are skipped.
class RecordReader {
public:
    explicit RecordReader(const Value& v) : value_(v) {}

    bool valid() const { return valid_; }

    // Checks the object for repeated keys; call once before reading fields.
    bool open() {
        if (!value_.IsObject()) return valid_ = false;
        std::set<std::string_view> seen;
        for (auto& m : value_.GetObject()) {
            std::string_view key(m.name.GetString(), m.name.GetStringLength());
            if (!seen.insert(key).second) return valid_ = false;
        }
        return true;
    }

    // Required member: absent or null invalidates the record.
    const Value* required(const char* key) {
        const Value* v = find(key);
        if (!v || v->IsNull()) valid_ = false;
        return valid_ ? v : nullptr;
    }
    // Optional member: absent and null both read as absent.
    const Value* optional(const char* key) {
        const Value* v = find(key);
        return (v && !v->IsNull()) ? v : nullptr;
    }

    std::string string(const char* key) {
        const Value* v = required(key);
        if (!v) return {};
        if (!v->IsString()) { valid_ = false; return {}; }
        return {v->GetString(), v->GetStringLength()};
    }
    double number(const char* key) {
        const Value* v = required(key);
        if (!v) return 0;
        if (!v->IsNumber()) { valid_ = false; return 0; }
        return v->GetDouble();
    }
    std::optional<bool> optional_bool(const char* key) {
        const Value* v = optional(key);
        if (!v) return std::nullopt;
        if (!v->IsBool()) { valid_ = false; return std::nullopt; }
        return v->GetBool();
    }
    std::optional<double> optional_number(const char* key) {
        const Value* v = optional(key);
        if (!v) return std::nullopt;
        if (!v->IsNumber()) { valid_ = false; return std::nullopt; }
        return v->GetDouble();
    }
    void fail() { valid_ = false; }

private:
    const Value* find(const char* key) const {
        auto it = value_.FindMember(key);
        return it == value_.MemberEnd() ? nullptr : &it->value;
    }

    const Value& value_;
    bool valid_ = true;
};

template <typename Rect>
std::optional<Rect> read_rect(const Value& v) {
    RecordReader r(v);
    if (!r.open()) return std::nullopt;
    Rect rect;
    rect.x = r.number("x");
    rect.y = r.number("y");
    rect.w = r.number("w");
    rect.h = r.number("h");
    if (!r.valid()) return std::nullopt;
    return rect;
}

std::optional<ScreenInfo> read_screen(const Value& v) {
    RecordReader r(v);
    if (!r.open()) return std::nullopt;
    ScreenInfo s;
    s.uuid = r.string("uuid");
    s.name = r.string("name");
    if (const Value* frame = r.optional("frame")) {
        s.frame = read_rect<RectInfo>(*frame);
        if (!s.frame) r.fail();
    }
    if (!r.valid()) return std::nullopt;
    return s;
}

std::optional<SavedWindow> read_window(const Value& v) {
    RecordReader r(v);
    if (!r.open()) return std::nullopt;
    SavedWindow w;
    w.app = r.string("app");
    w.bundleID = r.string("bundleID");
    w.title = r.string("title");
    w.screen = r.string("screen");
    w.screenName = r.string("screenName");
    if (const Value* unit = r.required("unit")) {
        auto u = read_rect<Unit>(*unit);
        if (u) w.unit = *u; else r.fail();
    }
    w.launch = r.optional_bool("launch");
    w.maximized = r.optional_bool("maximized");
    if (!r.valid()) return std::nullopt;
    return w;
}

template <typename T, typename ReadOne>
bool read_array(const Value* v, std::vector<T>& out, ReadOne read_one) {
    if (!v || !v->IsArray()) return false;
    for (auto& item : v->GetArray()) {
        auto one = read_one(item);
        if (!one) return false;
        out.push_back(std::move(*one));
    }
    return true;
}

std::optional<Layout> read_layout(const Value& v) {
    RecordReader r(v);
    if (!r.open()) return std::nullopt;
    Layout l;
    l.setupKey = r.string("setupKey");
    if (!read_array(r.required("screens"), l.screens, read_screen)) r.fail();
    l.autoApply = r.optional_bool("autoApply");
    l.savedAt = r.optional_number("savedAt");
    if (!read_array(r.required("windows"), l.windows, read_window)) r.fail();
    if (!r.valid()) return std::nullopt;
    return l;
}

}  // namespace

std::optional<Store> parse_store(std::string_view text) {
    rapidjson::Document doc;
    // Full precision so every number reads back as the double that was written.
    doc.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag>(
        text.data(), text.size());
    if (doc.HasParseError()) return std::nullopt;

    RecordReader r(doc);
    if (!r.open()) return std::nullopt;
    const Value* layouts = r.required("layouts");
    if (!layouts || !layouts->IsObject()) return std::nullopt;

    // A name repeated inside "layouts" is not a repeated record key: the later layout wins.
    Store store;
    for (auto& m : layouts->GetObject()) {
        auto layout = read_layout(m.value);
        if (!layout) return std::nullopt;
        store.layouts.insert_or_assign(std::string(m.name.GetString(), m.name.GetStringLength()),
                                       std::move(*layout));
    }
    return store;
}

}  // namespace brimlet
