// Reads the layouts file straight into the records as the JSON streams past (RapidJSON's SAX
// reader). The parser is iterative, this reader's own stack is as deep as the records and values
// it does not know are skipped with a counter, so no nesting in the file reaches the call stack;
// nesting deeper than any layouts file makes the file invalid.
#include <array>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include <rapidjson/reader.h>

#include "engine/layout_json.h"
#include "text/json_number.h"
#include "text/utf8.h"

namespace brimlet {
namespace {

using rapidjson::SizeType;

enum class Field : std::uint8_t {
    Layouts,
    SetupKey, Screens, AutoApply, SavedAt, Windows,
    Uuid, Name, Frame,
    App, BundleId, Title, ScreenUuid, ScreenName, UnitRect, Launch, Maximized,
    X, Y, W, H,
    None,   // no value expected
    Other,  // a key that is not ours: its value is skipped
};

struct FieldRule {
    std::string_view key;
    Field field;
    bool required;
};

constexpr FieldRule kStoreFields[] = {{"layouts", Field::Layouts, true}};
constexpr FieldRule kLayoutFields[] = {{"setupKey", Field::SetupKey, true},   {"screens", Field::Screens, true},
                                       {"autoApply", Field::AutoApply, false}, {"savedAt", Field::SavedAt, false},
                                       {"windows", Field::Windows, true}};
constexpr FieldRule kScreenFields[] = {{"uuid", Field::Uuid, true}, {"name", Field::Name, true},
                                       {"frame", Field::Frame, false}};
constexpr FieldRule kWindowFields[] = {{"app", Field::App, true},
                                       {"bundleID", Field::BundleId, true},
                                       {"title", Field::Title, true},
                                       {"screen", Field::ScreenUuid, true},
                                       {"screenName", Field::ScreenName, true},
                                       {"unit", Field::UnitRect, true},
                                       {"launch", Field::Launch, false},
                                       {"maximized", Field::Maximized, false}};
constexpr FieldRule kRectFields[] = {{"x", Field::X, true}, {"y", Field::Y, true}, {"w", Field::W, true},
                                     {"h", Field::H, true}};

// Where the reader is: a record (whose keys are fields), the map of layouts, or a list.
enum class Scope : std::uint8_t { Store, LayoutMap, Layout, ScreenList, Screen, WindowList, Window, Frame, Unit };

std::span<const FieldRule> fields_of(Scope scope) {
    switch (scope) {
        case Scope::Store: return kStoreFields;
        case Scope::Layout: return kLayoutFields;
        case Scope::Screen: return kScreenFields;
        case Scope::Window: return kWindowFields;
        case Scope::Frame:
        case Scope::Unit: return kRectFields;
        default: return {};
    }
}

struct Level {
    Scope scope = Scope::Store;
    std::span<const FieldRule> fields;
    std::uint32_t seen = 0;        // one bit per field of the record
    std::size_t next_field = 0;    // where the key after the last one is looked for first
    Field pending = Field::None;
    bool pending_is_optional = false;
    std::vector<std::string> other_keys;  // keys that are not ours, to catch repeats of them too
};

constexpr std::size_t kMaxDepth = 100;

class StoreReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, StoreReader> {
public:
    // Without a "\u" escape in the file, no string can decode to anything but the valid UTF-8
    // the file was checked to be.
    explicit StoreReader(bool has_unicode_escapes) : check_strings_(has_unicode_escapes) {}

    bool done() const { return done_; }
    Store take_store() { return std::move(store_); }

    // An optional field's null reads as absent; a required one's makes the file invalid.
    bool Null() {
        if (skipped_scalar()) return true;
        bool optional = !levels_.empty() && levels_.back().pending_is_optional;
        return take_pending() != Field::None && optional;
    }
    bool Bool(bool b) {
        if (skipped_scalar()) return true;
        switch (take_pending()) {
            case Field::AutoApply: layout_.autoApply = b; return true;
            case Field::Launch: layout_.windows.back().launch = b; return true;
            case Field::Maximized: layout_.windows.back().maximized = b; return true;
            default: return false;
        }
    }
    bool RawNumber(const char* s, SizeType length, bool) {
        if (skipped_scalar()) return true;
        Field field = take_pending();
        auto number = read_json_number({s, length});
        if (!number) return false;
        switch (field) {
            case Field::SavedAt: layout_.savedAt = *number; return true;
            case Field::X: rect_[0] = *number; return true;
            case Field::Y: rect_[1] = *number; return true;
            case Field::W: rect_[2] = *number; return true;
            case Field::H: rect_[3] = *number; return true;
            default: return false;
        }
    }
    bool String(const char* s, SizeType length, bool) {
        if (skipped_scalar()) return true;
        std::string* target = text_target(take_pending());
        if (!target) return false;
        target->assign(s, length);
        return is_text(*target);
    }
    bool StartObject() {
        if (too_deep()) return false;
        if (skip_container_start()) return true;
        if (levels_.empty()) return push(Scope::Store);
        switch (levels_.back().scope) {
            case Scope::LayoutMap:
                layout_ = Layout{};
                layout_.windows.reserve(windows_in_last_layout_);  // layouts tend to be alike
                return push(Scope::Layout);
            case Scope::ScreenList: layout_.screens.emplace_back(); return push(Scope::Screen);
            case Scope::WindowList: layout_.windows.emplace_back(); return push(Scope::Window);
            default: break;
        }
        switch (take_pending()) {
            case Field::Layouts: return push(Scope::LayoutMap);
            case Field::Frame: return push(Scope::Frame);
            case Field::UnitRect: return push(Scope::Unit);
            default: return false;
        }
    }
    bool StartArray() {
        if (too_deep()) return false;
        if (skip_container_start()) return true;
        if (levels_.empty() || is_list(levels_.back().scope) || levels_.back().scope == Scope::LayoutMap) return false;
        switch (take_pending()) {
            case Field::Screens: return push(Scope::ScreenList);
            case Field::Windows: return push(Scope::WindowList);
            default: return false;
        }
    }
    bool Key(const char* s, SizeType length, bool) {
        if (skip_depth_ > 0) return true;
        Level& level = levels_.back();
        std::string_view key(s, length);
        if (level.scope == Scope::LayoutMap) {
            layout_name_.assign(key);
            return is_text(layout_name_);
        }
        // Files keep the fields in order, so the search starts after the previous key.
        const std::size_t count = level.fields.size();
        for (std::size_t n = 0; n < count; ++n) {
            std::size_t i = (level.next_field + n) % count;
            if (level.fields[i].key != key) continue;
            if (level.seen & (1u << i)) return false;  // a key repeated inside one record
            level.seen |= 1u << i;
            level.next_field = i + 1;
            level.pending = level.fields[i].field;
            level.pending_is_optional = !level.fields[i].required;
            return true;
        }
        for (const std::string& other : level.other_keys) {
            if (other == key) return false;
        }
        level.other_keys.emplace_back(key);
        level.pending = Field::Other;
        return true;
    }
    bool EndObject(SizeType) {
        if (skip_container_end()) return true;
        Level& level = levels_.back();
        for (std::size_t i = 0; i < level.fields.size(); ++i) {
            if (level.fields[i].required && !(level.seen & (1u << i))) return false;
        }
        switch (level.scope) {
            case Scope::Store: done_ = true; break;
            case Scope::Layout:
                windows_in_last_layout_ = layout_.windows.size();
                store_.layouts.insert_or_assign(std::move(layout_name_), std::move(layout_));
                break;
            case Scope::Frame: layout_.screens.back().frame = RectInfo{rect_[0], rect_[1], rect_[2], rect_[3]}; break;
            case Scope::Unit: layout_.windows.back().unit = Unit{rect_[0], rect_[1], rect_[2], rect_[3]}; break;
            default: break;
        }
        levels_.pop_back();
        return true;
    }
    bool EndArray(SizeType) {
        if (skip_container_end()) return true;
        levels_.pop_back();
        return true;
    }
    // Integers and doubles never arrive as such: numbers are read as their text.
    bool Default() { return false; }

private:
    static bool is_list(Scope scope) { return scope == Scope::ScreenList || scope == Scope::WindowList; }

    // A "\uDC00" escape decodes to bytes that are not UTF-8; only such an escape can leave the
    // byte 0xED in a string of a text that was valid UTF-8.
    bool is_text(std::string_view s) const {
        return !check_strings_ || std::memchr(s.data(), 0xED, s.size()) == nullptr || is_valid_utf8(s);
    }

    // Our records nest six levels deep; a file nested far deeper is not a layouts file.
    bool too_deep() const { return levels_.size() + skip_depth_ >= kMaxDepth; }

    bool push(Scope scope) {
        Level& level = levels_.emplace_back();
        level.scope = scope;
        level.fields = fields_of(scope);
        return true;
    }

    Field take_pending() {
        if (levels_.empty()) return Field::None;
        Field field = levels_.back().pending;
        levels_.back().pending = Field::None;
        return field;
    }

    // A scalar inside a skipped value, or the whole value of a key that is not ours.
    bool skipped_scalar() {
        if (skip_depth_ > 0) return true;
        if (!levels_.empty() && levels_.back().pending == Field::Other) {
            levels_.back().pending = Field::None;
            return true;
        }
        return false;
    }
    bool skip_container_start() {
        if (skip_depth_ == 0) {
            if (levels_.empty() || levels_.back().pending != Field::Other) return false;
            levels_.back().pending = Field::None;
        }
        ++skip_depth_;
        return true;
    }
    bool skip_container_end() {
        if (skip_depth_ == 0) return false;
        --skip_depth_;
        return true;
    }

    std::string* text_target(Field field) {
        switch (field) {
            case Field::SetupKey: return &layout_.setupKey;
            case Field::Uuid: return &layout_.screens.back().uuid;
            case Field::Name: return &layout_.screens.back().name;
            case Field::App: return &layout_.windows.back().app;
            case Field::BundleId: return &layout_.windows.back().bundleID;
            case Field::Title: return &layout_.windows.back().title;
            case Field::ScreenUuid: return &layout_.windows.back().screen;
            case Field::ScreenName: return &layout_.windows.back().screenName;
            default: return nullptr;
        }
    }

    std::vector<Level> levels_;
    std::size_t skip_depth_ = 0;
    Store store_;
    std::string layout_name_;
    Layout layout_;  // the layout being read; its screens and windows are filled in place
    std::array<double, 4> rect_{};
    std::size_t windows_in_last_layout_ = 0;
    bool done_ = false;
    const bool check_strings_;
};

bool is_json_white_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::optional<Store> parse_store(std::string_view text) {
    // A byte-order mark, as some editors write one; the rest must be the JSON.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    // The whole text is checked once up front, faster than the parser checks it string by string.
    if (!is_valid_utf8(text)) return std::nullopt;

    // Parsed in place in a copy, so strings reach the records without a copy of their own.
    std::string buffer(text);
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag |
                                rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::InsituStringStream stream(buffer.data());
    StoreReader handler(text.find("\\u") != std::string_view::npos);
    rapidjson::Reader reader;
    if (reader.Parse<kFlags>(stream, handler).IsError() || !handler.done()) return std::nullopt;

    // The parser stops after the top-level value; what follows may only be white space (the
    // stream would take an embedded NUL for the end of the text).
    for (std::size_t i = stream.Tell(); i < text.size(); ++i) {
        if (!is_json_white_space(text[i])) return std::nullopt;
    }
    return handler.take_store();
}

}  // namespace brimlet
