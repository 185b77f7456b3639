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

std::string layout_part_json(const std::string& name, const Layout& layout, bool matches_current) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("name"); write_string(w, name);
    w.Key("autoApply"); w.Bool(auto_applies(layout));
    w.Key("matchesCurrent"); w.Bool(matches_current);
    w.Key("screens"); write_screens(w, layout.screens);
    w.Key("windows"); write_windows(w, layout.windows);
    w.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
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
    return StateDocumentWriter{}.write(in, lower);
}

const std::string& StateDocumentWriter::write(const StateDocumentInput& in, const LowerCase& lower) {
    const std::string key_now = setup_key(in.screens);
    // Parts of layouts no longer in the store go; the others are kept when nothing in them changed.
    std::map<std::string, Part> parts;
    for (const auto& [name, layout] : in.store.layouts) {
        const bool matches = layout.setupKey == key_now;
        auto old = parts_.find(name);
        if (old != parts_.end() && old->second.matches_current == matches && old->second.layout == layout) {
            parts.insert(parts.end(), parts_.extract(old));
            continue;
        }
        Part part{layout, matches, old != parts_.end() ? std::move(old->second.lowered_name) : lower(name),
                  layout_part_json(name, layout, matches)};
        parts.emplace_hint(parts.end(), name, std::move(part));
    }
    parts_ = std::move(parts);

    // By lower-cased name, compared byte by byte; names equal in lower case keep the store's order.
    std::vector<const Part*> sorted;
    sorted.reserve(parts_.size());
    for (const auto& entry : parts_) sorted.push_back(&entry.second);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Part* a, const Part* b) { return a->lowered_name < b->lowered_name; });

    // The rest of the document is small; the layouts' parts are joined to it by plain appends.
    rapidjson::StringBuffer rest_buffer;
    Writer w(rest_buffer);
    w.StartObject();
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
    const std::string_view rest(rest_buffer.GetString() + 1, rest_buffer.GetSize() - 1);  // after its "{"

    constexpr std::string_view head = "{\"layouts\":[";
    std::size_t size = head.size() + 2 + rest.size() + sorted.size();
    for (const Part* part : sorted) size += part->json.size();
    // Megabytes at a thousand layouts: the last document's memory is filled again, not new pages.
    document_.clear();
    document_.reserve(size);
    document_ += head;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i) document_ += ',';
        document_ += sorted[i]->json;
    }
    document_ += "],";
    document_ += rest;
    return document_;
}

}  // namespace brimlet
