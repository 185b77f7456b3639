#pragma once
// The scripts the program runs in the main page: each hands one message to the page's
// brimletReceive.
#include <string>
#include <string_view>

namespace brimlet {

// "brimletReceive(<message>)"; `message` is a JavaScript object literal.
std::string main_page_script(std::string_view message);

// {type: 'state', state: JSON.parse("<document>")}: the state document as state_document_json
// writes it, quoted as a script string.
std::string state_message(std::string_view document);

// {"type": "show", "pane"}: the page opens that pane.
std::string show_pane_message(std::string_view pane);

// The main page's "notify" message: {"type": "notify", "text", "kind"} and "silent": true when
// the same notice is shown as a toast instead.
std::string notify_message(std::string_view text, std::string_view kind, bool silent);

}  // namespace brimlet
