#pragma once
// The state document: everything the main page draws.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/desktop_types.h"
#include "engine/layout_records.h"

namespace brimlet {

struct StateDocumentInput {
    explicit StateDocumentInput(const Store& layouts) : store(layouts) {}

    const Store& store;
    std::vector<Screen> screens;  // connected now
    std::vector<SavedWindow> current;
    std::optional<std::string> last_applied;
    bool launch_at_login = false;
    std::string update_json = "null";  // the "update" object, written by the updater's side
    bool tour_done = false;
    bool demo_done = false;
};

// Full Unicode lower-casing, for ordering the layouts without regard to case.
using LowerCase = std::function<std::string(std::string_view)>;

std::string state_document_json(const StateDocumentInput& input, const LowerCase& lower);

// Builds the document again and again: a layout's part is written anew only when the layout, or
// whether it belongs to the screens connected now, changed since the last document. The text is
// the same as state_document_json's.
class StateDocumentWriter {
public:
    // Valid until the next write; its memory is reused by that write.
    const std::string& write(const StateDocumentInput& input, const LowerCase& lower);

private:
    struct Part {
        Layout layout;
        bool matches_current = false;
        std::string lowered_name;
        std::string json;
    };
    std::map<std::string, Part> parts_;  // by layout name
    std::string document_;
};

// The name offered for a new layout: the layout that belongs to these screens, else a name
// made from the screens.
std::string suggested_name(const Store& store, const std::vector<Screen>& screens);

}  // namespace brimlet
