#include <algorithm>
#include <charconv>
#include <cmath>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/layout_json.h"

namespace brimlet {
namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// The shortest text that reads back as the same double (std::to_chars; RapidJSON's Grisu2 is
// not always shortest), with ".0" on whole numbers. Non-finite values are written as null.
void write_number(Writer& w, double d) {
    if (!std::isfinite(d)) {
        w.Null();
        return;
    }
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 2, d);
    if (std::find_if(buffer, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
        *end++ = '.';
        *end++ = '0';
    }
    w.RawValue(buffer, static_cast<std::size_t>(end - buffer), rapidjson::kNumberType);
}

void write_string(Writer& w, const std::string& s) {
    w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
}

template <typename Rect>
void write_rect(Writer& w, const Rect& r) {
    w.StartObject();
    w.Key("x"); write_number(w, r.x);
    w.Key("y"); write_number(w, r.y);
    w.Key("w"); write_number(w, r.w);
    w.Key("h"); write_number(w, r.h);
    w.EndObject();
}

void write_optional_bool(Writer& w, const char* key, const std::optional<bool>& b) {
    if (!b) return;
    w.Key(key);
    w.Bool(*b);
}

void write_screen(Writer& w, const ScreenInfo& s) {
    w.StartObject();
    w.Key("uuid"); write_string(w, s.uuid);
    w.Key("name"); write_string(w, s.name);
    if (s.frame) { w.Key("frame"); write_rect(w, *s.frame); }
    w.EndObject();
}

void write_window(Writer& w, const SavedWindow& s) {
    w.StartObject();
    w.Key("app"); write_string(w, s.app);
    w.Key("bundleID"); write_string(w, s.bundleID);
    w.Key("title"); write_string(w, s.title);
    w.Key("screen"); write_string(w, s.screen);
    w.Key("screenName"); write_string(w, s.screenName);
    w.Key("unit"); write_rect(w, s.unit);
    write_optional_bool(w, "launch", s.launch);
    write_optional_bool(w, "maximized", s.maximized);
    w.EndObject();
}

void write_layout(Writer& w, const Layout& l) {
    w.StartObject();
    w.Key("setupKey"); write_string(w, l.setupKey);
    w.Key("screens");
    w.StartArray();
    for (auto& s : l.screens) write_screen(w, s);
    w.EndArray();
    write_optional_bool(w, "autoApply", l.autoApply);
    if (l.savedAt) { w.Key("savedAt"); write_number(w, *l.savedAt); }
    w.Key("windows");
    w.StartArray();
    for (auto& win : l.windows) write_window(w, win);
    w.EndArray();
    w.EndObject();
}

}  // namespace

std::string serialise_store(const Store& store) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    w.Key("layouts");
    w.StartObject();
    for (auto& [name, layout] : store.layouts) {
        write_string(w, name);
        write_layout(w, layout);
    }
    w.EndObject();
    w.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace brimlet
