#pragma once
// Reading and writing the layouts file's JSON text.
#include <optional>
#include <string>
#include <string_view>

#include "engine/layout_records.h"

namespace brimlet {

// Nothing when the text is not a valid layouts file: wrong types, missing required keys, a key
// repeated inside one record, or anything but white space after the top-level value.
std::optional<Store> parse_store(std::string_view text);

// Two-space pretty print, keys in record order, absent optionals left out, no final newline.
std::string serialise_store(const Store& store);

// One record exactly as the file writes it, for documents that embed records (the state document).
std::string screen_info_json(const ScreenInfo& screen);
std::string saved_window_json(const SavedWindow& window);

}  // namespace brimlet
