#include "system/update_feed.h"

#include <rapidjson/document.h>
#include <rapidjson/writer.h>

#include <algorithm>

#include "system/update_version.h"
#include "text/ascii_case.h"

namespace brimlet {
namespace {

using rapidjson::Value;

// "changes" may be any JSON value, but writing it out walks it recursively: refuse one nested
// deeper than any real change list, measured without recursion.
constexpr std::size_t kMaxChangesDepth = 32;

bool nested_deeper_than(const Value& root, std::size_t limit) {
    std::vector<std::pair<const Value*, std::size_t>> pending = {{&root, 1}};
    while (!pending.empty()) {
        auto [value, depth] = pending.back();
        pending.pop_back();
        if (depth > limit) return true;
        if (value->IsArray()) {
            for (const Value& item : value->GetArray()) pending.emplace_back(&item, depth + 1);
        } else if (value->IsObject()) {
            for (const auto& member : value->GetObject()) pending.emplace_back(&member.value, depth + 1);
        }
    }
    return false;
}

std::string string_of(const Value& v) { return std::string(v.GetString(), v.GetStringLength()); }

// The member, or nothing when it is missing or null.
const Value* present(const Value& object, const char* name) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || it->value.IsNull()) return nullptr;
    return &it->value;
}

std::optional<std::string> required_string(const Value& object, const char* name) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString()) return std::nullopt;
    return string_of(it->value);
}

}  // namespace

bool is_allowed_update_address(std::string_view url) {
    if (url.starts_with("https://")) return url.size() > 8;
    if (!url.starts_with("http://")) return false;
    std::string_view authority = url.substr(7, url.find_first_of("/?#", 7) - 7);
    // A user name before "@" would make any host look like this machine.
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    if (host.starts_with("[")) {
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    std::string_view port = authority.substr(host.size());
    if (!port.empty() && (port.front() != ':' || !std::all_of(port.begin() + 1, port.end(), [](char c) {
            return c >= '0' && c <= '9';
        })))
        return false;
    return host == "127.0.0.1" || host == "[::1]" || ascii_iequals(host, "localhost");
}

std::optional<Feed> parse_feed(std::string_view body) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(body.data(), body.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    Feed feed;
    auto version = required_string(doc, "version");
    auto url = required_string(doc, "url");
    auto signature = required_string(doc, "signature");
    if (!version || !url || !signature) return std::nullopt;
    if (!is_plain_version(*version) || !is_allowed_update_address(*url)) return std::nullopt;
    feed.version = *version;
    feed.url = *url;
    feed.signature = *signature;

    if (const Value* notes = present(doc, "notes")) {
        if (!notes->IsString()) return std::nullopt;
        feed.notes = string_of(*notes);
    }
    if (const Value* released = present(doc, "released")) {
        if (!released->IsInt64()) return std::nullopt;
        feed.released = released->GetInt64();
    }
    if (const Value* changes = present(doc, "changes")) {
        if (nested_deeper_than(*changes, kMaxChangesDepth)) return std::nullopt;
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        changes->Accept(writer);
        feed.changes_json.assign(buffer.GetString(), buffer.GetSize());
    }
    if (const Value* rollback = present(doc, "rollbackFrom")) {
        if (!rollback->IsArray()) return std::nullopt;
        std::vector<std::string> versions;
        for (const Value& item : rollback->GetArray()) {
            if (!item.IsString()) return std::nullopt;
            versions.push_back(string_of(item));
        }
        feed.rollbackFrom = std::move(versions);
    }
    return feed;
}

bool worth_installing(const Feed& feed, std::string_view current) {
    if (feed.rollbackFrom &&
        std::find(feed.rollbackFrom->begin(), feed.rollbackFrom->end(), current) != feed.rollbackFrom->end())
        return true;
    return is_newer_version(feed.version, current);
}

}  // namespace brimlet
