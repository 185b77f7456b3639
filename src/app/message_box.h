#pragma once
#include <string>

namespace brimlet {

// A system message box captioned "Brimlet", with no owner: a question with OK and Cancel when
// `ask`, else information. True only when the user chose OK.
bool show_message_box(const std::string& text, bool ask);

}  // namespace brimlet
