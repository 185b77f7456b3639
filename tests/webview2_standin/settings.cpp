#include "views.h"

namespace standin {

// The stand-in records the settings the host chooses; the browser behind it does not enact them.
HRESULT Settings::record(const char* name, const std::string& value) {
    log_line("settings view#" + std::to_string(view_) + " " + name + "=" + value);
    return S_OK;
}

HRESULT Settings::put(const char* name, bool& field, BOOL value) {
    field = value != FALSE;
    return record(name, field ? "1" : "0");
}

HRESULT Settings::put_UserAgent(LPCWSTR value) {
    user_agent_ = utf8(value);
    return record("UserAgent", user_agent_);
}

HRESULT Settings::get_HiddenPdfToolbarItems(COREWEBVIEW2_PDF_TOOLBAR_ITEMS* value) { return give(pdf_items_, value); }

HRESULT Settings::put_HiddenPdfToolbarItems(COREWEBVIEW2_PDF_TOOLBAR_ITEMS value) {
    pdf_items_ = value;
    return record("HiddenPdfToolbarItems", std::to_string(value));
}

}  // namespace standin
