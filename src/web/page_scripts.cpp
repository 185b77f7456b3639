#include "web/page_scripts.h"

#include <array>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "text/json_string.h"

namespace brimlet {

std::string main_page_script(std::string_view message) { return "brimletReceive(" + std::string(message) + ")"; }

namespace {

// Bytes that cannot stand for themselves in a double-quoted script string. U+2028 and U+2029
// may, since ES2019.
constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[c] = true;
    table['"'] = table['\\'] = true;
    return table;
}();

// `text` as the inside of a double-quoted script string whose value is `text` byte for byte.
// Runs between escapes are copied whole: a document is megabytes with a few escapes a line.
void append_script_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!kEscaped[c]) continue;
        out.append(text.data() + run, i - run);
        run = i + 1;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";  // the document's own line breaks between the records it embeds
        } else {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    out.append(text.data() + run, text.size() - run);
}

}  // namespace

std::string state_message(std::string_view document) {
    // JSON.parse of a string reads a large document several times faster than the same text
    // evaluated as an object literal; a quoted text also cannot end the script early.
    static constexpr std::string_view kHead = "{type: 'state', state: JSON.parse(\"";
    static constexpr std::string_view kTail = "\")}";
    std::string out;
    out.reserve(kHead.size() + document.size() + document.size() / 4 + kTail.size());
    out += kHead;
    append_script_string(out, document);
    out += kTail;
    return out;
}

std::string show_pane_message(std::string_view pane) {
    return "{\"type\":\"show\",\"pane\":" + json_string(pane) + "}";
}

std::string notify_message(std::string_view text, std::string_view kind, bool silent) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("type");
    w.String("notify");
    w.Key("text");
    w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    w.Key("kind");
    w.String(kind.data(), static_cast<rapidjson::SizeType>(kind.size()));
    if (silent) {
        w.Key("silent");
        w.Bool(true);
    }
    w.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace brimlet
