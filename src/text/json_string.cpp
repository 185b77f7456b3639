/*
 * Lets RapidJSON's writer quote and escape the text into a buffer, then copies the buffer out by
 * length.
 */
#include "text/json_string.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace brimlet {

std::string json_string(std::string_view s) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace brimlet
