#pragma once
// The two pages, embedded in the program at build time and served from where they lie.
#include <string_view>

namespace brimlet {

std::string_view main_page_document();
std::string_view toast_page_document();

}  // namespace brimlet
