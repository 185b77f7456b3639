// Writes the layouts file. The shape is fixed (records in field order, two spaces a level), so
// the text is laid out directly rather than through a general JSON writer.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/layout_json.h"
#include "text/json_number.h"
#include "text/utf8.h"

namespace brimlet {
namespace {

class PrettyText {
public:
    explicit PrettyText(std::size_t expected_size) { out_.reserve(expected_size); }

    std::string take() { return std::move(out_); }

    void open(char bracket) {
        out_ += bracket;
        has_items_[++depth_] = false;
    }
    // "{}" and "[]" when empty; otherwise the closing bracket on its own line.
    void close(char bracket) {
        if (has_items_[depth_--]) new_line();
        out_ += bracket;
    }
    // One of the file's own keys, which need no escaping.
    void key(std::string_view name) {
        item();
        out_ += '"';
        out_ += name;
        out_ += "\": ";
    }
    // A layout's name, which may hold anything.
    void name_key(std::string_view name) {
        item();
        string(name);
        out_ += ": ";
    }
    void item() {
        bool first = !has_items_[depth_];
        has_items_[depth_] = true;
        out_.append(kBreak + first, (first ? 1 : 2) + static_cast<std::size_t>(depth_) * 2);
    }

    // Quote, backslash and control characters escaped as JSON requires; all else as UTF-8.
    void string(std::string_view s) {
        if (!is_valid_utf8(s)) return string(to_valid_utf8(s));  // never so for our own text
        out_ += '"';
        std::size_t run = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x20 && c != '"' && c != '\\') continue;
            out_.append(s, run, i - run);
            run = i + 1;
            escape(c);
        }
        out_.append(s, run);
        out_ += '"';
    }

    // Nothing the engine stores is infinite or NaN, and JSON cannot say either (null would make
    // the file unreadable): the nearest finite value keeps the file loadable should one slip in.
    void number(double d) {
        if (std::isnan(d)) d = 0.0;
        d = std::clamp(d, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
        out_ += json_number_text(d).view();
    }
    void boolean(bool b) { out_ += b ? "true" : "false"; }

private:
    // A comma, the line break and the indentation of the deepest level, to take from.
    static constexpr char kBreak[] = ",\n                ";

    void new_line() { out_.append(kBreak + 1, 1 + static_cast<std::size_t>(depth_) * 2); }
    void escape(unsigned char c) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out_ += '\\';
        switch (c) {
            case '"': out_ += '"'; break;
            case '\\': out_ += '\\'; break;
            case '\b': out_ += 'b'; break;
            case '\f': out_ += 'f'; break;
            case '\n': out_ += 'n'; break;
            case '\r': out_ += 'r'; break;
            case '\t': out_ += 't'; break;
            default:
                out_ += "u00";
                out_ += kHex[c >> 4];
                out_ += kHex[c & 0xF];
        }
    }

    std::string out_;
    int depth_ = 0;
    std::array<bool, 8> has_items_{};  // the file nests six levels
};

template <typename Rect>
void write_rect(PrettyText& out, const Rect& r) {
    out.open('{');
    out.key("x"); out.number(r.x);
    out.key("y"); out.number(r.y);
    out.key("w"); out.number(r.w);
    out.key("h"); out.number(r.h);
    out.close('}');
}

void write_optional_bool(PrettyText& out, std::string_view key, const std::optional<bool>& b) {
    if (!b) return;
    out.key(key);
    out.boolean(*b);
}

void write_screen(PrettyText& out, const ScreenInfo& s) {
    out.open('{');
    out.key("uuid"); out.string(s.uuid);
    out.key("name"); out.string(s.name);
    if (s.frame) { out.key("frame"); write_rect(out, *s.frame); }
    out.close('}');
}

void write_window(PrettyText& out, const SavedWindow& w) {
    out.open('{');
    out.key("app"); out.string(w.app);
    out.key("bundleID"); out.string(w.bundleID);
    out.key("title"); out.string(w.title);
    out.key("screen"); out.string(w.screen);
    out.key("screenName"); out.string(w.screenName);
    out.key("unit"); write_rect(out, w.unit);
    write_optional_bool(out, "launch", w.launch);
    write_optional_bool(out, "maximized", w.maximized);
    out.close('}');
}

void write_layout(PrettyText& out, const Layout& l) {
    out.open('{');
    out.key("setupKey"); out.string(l.setupKey);
    out.key("screens");
    out.open('[');
    for (auto& s : l.screens) { out.item(); write_screen(out, s); }
    out.close(']');
    write_optional_bool(out, "autoApply", l.autoApply);
    if (l.savedAt) { out.key("savedAt"); out.number(*l.savedAt); }
    out.key("windows");
    out.open('[');
    for (auto& w : l.windows) { out.item(); write_window(out, w); }
    out.close(']');
    out.close('}');
}

// Close to the written size, so the text is not copied as it grows.
std::size_t expected_size(const Store& store) {
    std::size_t size = 64;
    for (auto& [name, layout] : store.layouts) size += 320 + name.size() + 440 * layout.windows.size();
    return size;
}

}  // namespace

std::string serialise_store(const Store& store) {
    PrettyText out(expected_size(store));
    out.open('{');
    out.key("layouts");
    out.open('{');
    for (auto& [name, layout] : store.layouts) {
        out.name_key(name);
        write_layout(out, layout);
    }
    out.close('}');
    out.close('}');
    return out.take();
}

std::string screen_info_json(const ScreenInfo& screen) {
    PrettyText out(160);
    write_screen(out, screen);
    return out.take();
}

std::string saved_window_json(const SavedWindow& window) {
    PrettyText out(320);
    write_window(out, window);
    return out.take();
}

}  // namespace brimlet
