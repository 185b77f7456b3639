#include "web/page_message.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "text/json_number.h"
#include "text/utf8.h"

namespace brimlet {
namespace {

// What any action reads of a message: the top level's strings and numbers, and the numbers of
// its "unit" object. The first of a repeated key counts. Numbers are kept as written.
struct FlatMessage {
    std::map<std::string, std::string> strings;
    std::map<std::string, std::string> numbers;
    std::map<std::string, std::string> unit_numbers;
};

// Everything deeper than those members only moves the depth counter as it streams past, so no
// nesting reaches the stack: the parser is iterative and this handler keeps no stack either.
class FlatReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FlatReader> {
public:
    explicit FlatReader(FlatMessage& out) : out_(out) {}

    bool root_is_object = false;

    bool Default() { return true; }
    bool RawNumber(const char* s, rapidjson::SizeType length, bool) {
        if (depth_ == 1 && fresh_key_) out_.numbers.emplace(key_, std::string(s, length));
        if (depth_ == 2 && in_unit_ && fresh_unit_key_) out_.unit_numbers.emplace(unit_key_, std::string(s, length));
        return true;
    }
    bool String(const char* s, rapidjson::SizeType length, bool) {
        if (depth_ == 1 && fresh_key_) out_.strings.emplace(key_, to_valid_utf8({s, length}));
        return true;
    }
    bool Key(const char* s, rapidjson::SizeType length, bool) {
        if (depth_ == 1) {
            key_.assign(s, length);
            fresh_key_ = seen_.insert(key_).second;
        } else if (depth_ == 2 && in_unit_) {
            unit_key_.assign(s, length);
            fresh_unit_key_ = unit_seen_.insert(unit_key_).second;
        }
        return true;
    }
    bool StartObject() {
        if (depth_ == 0) root_is_object = true;
        if (depth_ == 1 && key_ == "unit" && fresh_key_) in_unit_ = true;
        ++depth_;
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return end_container(); }
    bool StartArray() {
        ++depth_;
        return true;
    }
    bool EndArray(rapidjson::SizeType) { return end_container(); }

private:
    bool end_container() {
        if (--depth_ == 1) in_unit_ = false;
        return true;
    }

    FlatMessage& out_;
    std::size_t depth_ = 0;
    std::string key_, unit_key_;
    std::set<std::string> seen_, unit_seen_;
    bool fresh_key_ = false, fresh_unit_key_ = false, in_unit_ = false;
};

// Nothing unless the whole text is one JSON object with a string "action".
std::optional<FlatMessage> read_flat_message(std::string_view json) {
    FlatMessage message;
    FlatReader handler(message);
    rapidjson::MemoryStream stream(json.data(), json.size());
    rapidjson::Reader reader;
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    if (reader.Parse<kFlags>(stream, handler).IsError()) return std::nullopt;
    // The stream reads a NUL byte as its end: text after one was never looked at.
    if (stream.Tell() != json.size() || !handler.root_is_object) return std::nullopt;
    if (!message.strings.contains("action")) return std::nullopt;
    return message;
}

std::optional<double> number_of(const std::map<std::string, std::string>& numbers, const char* key) {
    auto it = numbers.find(key);
    if (it == numbers.end()) return std::nullopt;
    return read_json_number(it->second);
}

// A coordinate the layout can keep: a value beyond a double's range reads as 0, as a missing one does.
double finite_or_zero(std::optional<double> d) { return d && std::isfinite(*d) ? *d : 0.0; }

std::string string_of(const FlatMessage& m, const char* key) {
    auto it = m.strings.find(key);
    return it == m.strings.end() ? std::string() : it->second;
}

// Only plain digits are an unsigned integer: a sign, a fraction or an exponent read as 0.
std::uint64_t index_of(const FlatMessage& m) {
    auto it = m.numbers.find("index");
    if (it == m.numbers.end()) return 0;
    const std::string& text = it->second;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return (ec == std::errc() && end == text.data() + text.size()) ? value : 0;
}

std::int32_t css_size(std::optional<double> d, std::int32_t fallback) {
    if (!d) return fallback;
    if (std::isnan(*d)) return 0;
    double up = std::ceil(*d);
    if (up <= double(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (up >= double(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(up);
}

}  // namespace

std::optional<PageRequest> parse_page_message(std::string_view json) {
    auto m = read_flat_message(json);
    if (!m) return std::nullopt;
    PageRequest r;
    r.action = string_of(*m, "action");
    r.name = string_of(*m, "name");
    r.new_name = string_of(*m, "newName");
    r.bundle_id = string_of(*m, "bundleID");
    r.url = string_of(*m, "url");
    r.screen = string_of(*m, "screen");
    r.index = index_of(*m);
    const auto& u = m->unit_numbers;
    r.unit = Unit{finite_or_zero(number_of(u, "x")), finite_or_zero(number_of(u, "y")),
                  finite_or_zero(number_of(u, "w")), finite_or_zero(number_of(u, "h"))};
    return r;
}

std::optional<ToastRequest> parse_toast_message(std::string_view json) {
    auto m = read_flat_message(json);
    if (!m) return std::nullopt;
    ToastRequest r;
    r.action = string_of(*m, "action");
    r.w = css_size(number_of(m->numbers, "w"), 420);
    r.h = css_size(number_of(m->numbers, "h"), 100);
    return r;
}

}  // namespace brimlet
