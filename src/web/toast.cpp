/*
 * Builds the JSON text that hands one toast to the toast page. toast_json writes the fields in a
 * fixed order through a RapidJSON writer, which does the escaping. Each icon id first goes through
 * icon_address, which percent-encodes it byte by byte.
 */
#include "web/toast.h"

#include <cmath>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace brimlet {
namespace {

bool stays_unencoded(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
}

void write_text(rapidjson::Writer<rapidjson::StringBuffer>& w, std::string_view text) {
    w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

}  // namespace

std::string icon_address(std::string_view icon_id) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "/icon/";
    for (unsigned char c : icon_id) {
        if (stays_unencoded(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits pick the first digit and the low four the second: a backslash,
            // 0x5C, gives kHex[5] and kHex[12], so "%5C".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string toast_json(const ToastDescription& toast) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("kind");
    write_text(w, toast.kind);
    w.Key("title");
    write_text(w, toast.title);
    w.Key("sub");
    write_text(w, toast.sub);
    w.Key("icons");
    w.StartArray();
    for (const std::string& id : toast.icons) write_text(w, icon_address(id));
    w.EndArray();
    w.Key("action");
    if (toast.action) write_text(w, *toast.action);
    else w.Null();
    w.Key("seconds");
    // By default RapidJSON's writer refuses NaN and infinity and would leave the key without a
    // value, so null is written instead.
    if (std::isfinite(toast.seconds)) w.Double(toast.seconds);
    else w.Null();
    w.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace brimlet
