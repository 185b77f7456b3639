#include "web/state_document.h"

#include <algorithm>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/capture_layout.h"
#include "engine/layout_json.h"
#include "engine/screen_sets.h"

namespace brimlet {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void write_string(Writer& w, std::string_view s) { w.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }

void write_optional_string(Writer& w, const std::optional<std::string>& s) {
    if (s) write_string(w, *s); else w.Null();
}

// Records keep the layouts file's form, so they are written by its writer.
void write_raw(Writer& w, const std::string& json) { w.RawValue(json.data(), json.size(), rapidjson::kObjectType); }

void write_screens(Writer& w, const std::vector<ScreenInfo>& screens) {
    w.StartArray();
    for (const ScreenInfo& s : screens) write_raw(w, screen_info_json(s));
    w.EndArray();
}

void write_windows(Writer& w, const std::vector<SavedWindow>& windows) {
    w.StartArray();
    for (const SavedWindow& s : windows) write_raw(w, saved_window_json(s));
    w.EndArray();
}

// By lower-cased name, compared byte by byte; names equal in lower case keep the store's order.
std::vector<const std::pair<const std::string, Layout>*> sorted_layouts(const Store& store, const LowerCase& lower) {
    std::vector<std::pair<std::string, const std::pair<const std::string, Layout>*>> keyed;
    for (const auto& entry : store.layouts) keyed.emplace_back(lower(entry.first), &entry);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const std::pair<const std::string, Layout>*> out;
    for (const auto& k : keyed) out.push_back(k.second);
    return out;
}

}  // namespace

std::string suggested_name(const Store& store, const std::vector<Screen>& screens) {
    if (auto name = layout_for_screens(store, setup_key(screens))) return *name;
    if (screens.empty()) return "Layout";
    if (screens.size() >= 2) return "Office";
    const std::string& only = screens.front().name;
    return only.find("Built-in") != std::string::npos ? "Laptop only" : only;
}

std::string state_document_json(const StateDocumentInput& in, const LowerCase& lower) {
    const std::string key_now = setup_key(in.screens);
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("layouts");
    w.StartArray();
    for (const auto* entry : sorted_layouts(in.store, lower)) {
        const Layout& layout = entry->second;
        w.StartObject();
        w.Key("name"); write_string(w, entry->first);
        w.Key("autoApply"); w.Bool(auto_applies(layout));
        w.Key("matchesCurrent"); w.Bool(layout.setupKey == key_now);
        w.Key("screens"); write_screens(w, layout.screens);
        w.Key("windows"); write_windows(w, layout.windows);
        w.EndObject();
    }
    w.EndArray();
    w.Key("screens"); write_screens(w, screen_infos(in.screens));
    w.Key("current"); write_windows(w, in.current);
    w.Key("suggestedName"); write_string(w, suggested_name(in.store, in.screens));
    w.Key("lastApplied"); write_optional_string(w, in.last_applied);
    // The page has a permission screen for systems that need one; this one never does.
    w.Key("trusted"); w.Bool(true);
    w.Key("launchAtLogin"); w.Bool(in.launch_at_login);
    w.Key("update"); w.RawValue(in.update_json.data(), in.update_json.size(), rapidjson::kObjectType);
    w.Key("tourDone"); w.Bool(in.tour_done);
    w.Key("demoDone"); w.Bool(in.demo_done);
    w.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace brimlet
