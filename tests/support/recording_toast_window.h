#pragma once
// Records what the toast host does to its window; the work area and DPI are the test's.
#include <string>
#include <vector>

#include "web/toast_window.h"

namespace brimlet::testing {

class RecordingToastWindow : public ToastWindow {
public:
    PixelRect work_area{0, 0, 1920, 1040};
    std::uint32_t window_dpi = 96;

    bool visible = false;
    std::vector<std::string> calls;  // "move x,y", "dpi", "show x,y wxh", "hide"
    PixelRect shown_at;

    PixelRect primary_work_area() override { return work_area; }
    void move_to(int x, int y) override { calls.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    std::uint32_t dpi() override {
        calls.push_back("dpi");
        return window_dpi;
    }
    void show_at(const PixelRect& r) override {
        shown_at = r;
        visible = true;
        calls.push_back("show " + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
                        std::to_string(r.h));
    }
    void hide() override {
        visible = false;
        calls.push_back("hide");
    }
};

}  // namespace brimlet::testing
