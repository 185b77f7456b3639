#include "views.h"

namespace standin {
namespace {

std::string rect_text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

}  // namespace

Controller::Controller(ComRef<Environment> environment, HWND parent, int view)
    : Object("Controller"), environment_(std::move(environment)), view_(make<WebView>(environment_, view)),
      parent_(parent), id_(view) {}

Controller::~Controller() {
    if (!closed_) view_->close();
}

bool Controller::usable(const char* call) {
    if (!closed_ && !view_->closed()) return true;
    log_line(std::string("view#") + std::to_string(id_) + " " + call + " after close: invalid state");
    return false;
}

HRESULT Controller::put_IsVisible(BOOL visible) {
    if (!usable("put_IsVisible")) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    visible_ = visible != FALSE;
    log_line("view#" + std::to_string(id_) + " put_IsVisible " + (visible_ ? "1" : "0"));
    Message message("visible");
    message.number("view", id_).flag("visible", visible_);
    send(message);
    return S_OK;
}

HRESULT Controller::get_Bounds(RECT* bounds) { return give(bounds_, bounds); }

HRESULT Controller::put_Bounds(RECT bounds) {
    if (!usable("put_Bounds")) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    bounds_ = bounds;
    log_line("view#" + std::to_string(id_) + " put_Bounds " + rect_text(bounds));
    Message message("bounds");
    message.number("view", id_).number("x", bounds.left).number("y", bounds.top)
        .number("width", bounds.right - bounds.left).number("height", bounds.bottom - bounds.top);
    send(message);
    return S_OK;
}

HRESULT Controller::get_ZoomFactor(double* zoom) { return give(zoom_, zoom); }

HRESULT Controller::put_ZoomFactor(double zoom) {
    zoom_ = zoom;
    log_line("view#" + std::to_string(id_) + " put_ZoomFactor " + std::to_string(zoom));
    return S_OK;
}

HRESULT Controller::MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
    if (!usable("MoveFocus")) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    log_line("view#" + std::to_string(id_) + " MoveFocus " + std::to_string(reason));
    Message message("focus");
    message.number("view", id_);
    send(message);
    return S_OK;
}

HRESULT Controller::get_ParentWindow(HWND* parent) { return give(parent_, parent); }

HRESULT Controller::put_ParentWindow(HWND parent) {
    parent_ = parent;
    log_line("view#" + std::to_string(id_) + " put_ParentWindow");
    return S_OK;
}

HRESULT Controller::NotifyParentWindowPositionChanged() {
    log_line("view#" + std::to_string(id_) + " NotifyParentWindowPositionChanged");
    return S_OK;
}

HRESULT Controller::Close() {
    log_line("view#" + std::to_string(id_) + " Close");
    if (closed_) return S_OK;
    closed_ = true;
    view_->close();
    return S_OK;
}

HRESULT Controller::get_CoreWebView2(ICoreWebView2** view) {
    if (!view) return E_POINTER;
    *view = nullptr;
    if (closed_) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    *view = view_.get();
    view_->AddRef();
    return S_OK;
}

HRESULT Controller::get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) { return give(background_, color); }

HRESULT Controller::put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) {
    if (!usable("put_DefaultBackgroundColor")) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    // WebView2 takes only opaque or fully transparent backgrounds.
    if (color.A != 0 && color.A != 255) return E_INVALIDARG;
    background_ = color;
    log_line("view#" + std::to_string(id_) + " put_DefaultBackgroundColor " + std::to_string(color.R) + "," +
             std::to_string(color.G) + "," + std::to_string(color.B) + "," + std::to_string(color.A));
    Message message("background");
    message.number("view", id_).number("r", color.R).number("g", color.G).number("b", color.B).number("a", color.A);
    send(message);
    return S_OK;
}

}  // namespace standin
