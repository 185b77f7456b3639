/*
 * Builds the same store for the same count on every call, without clock, file or random input, so
 * timings of different runs compare.
 */
#pragma once
// The layouts the benchmarks work on: 20 windows of 7 apps on two screens in each.
#include <string>

#include "engine/layout_records.h"

namespace brimlet::bench {

// Units with four decimals and whole-pixel frames, as capture writes them.
inline Store sample_store(int layouts) {
    Store store;
    for (int l = 0; l < layouts; ++l) {
        Layout layout;
        layout.setupKey = "1f2e3d4c5b6a7980+a1b2c3d4e5f60718";
        // The second screen starts 200 pixels above the first, so negative coordinates occur too.
        layout.screens = {{"1f2e3d4c5b6a7980", "Built-in Display", RectInfo{0, 0, 1920, 1080}},
                          {"a1b2c3d4e5f60718", "DELL U2720Q", RectInfo{1920, -200, 2560, 1440}}};
        layout.autoApply = l == 0;
        layout.savedAt = 1767139200.1234567 + l * 61.25;
        for (int w = 0; w < 20; ++w) {
            SavedWindow window;
            window.app = "Application " + std::to_string(w % 7);
            window.bundleID = "C:\\Program Files\\Vendor " + std::to_string(w % 7) + "\\app" + std::to_string(w % 7) + ".exe";
            window.title = "Document " + std::to_string(w) + " \u2013 Application " + std::to_string(w % 7);
            // Even windows go to the first screen, odd ones to the second; the ids must match
            // those in layout.screens.
            bool right = w % 2;
            window.screen = right ? "a1b2c3d4e5f60718" : "1f2e3d4c5b6a7980";
            window.screenName = right ? "DELL U2720Q" : "Built-in Display";
            // The furthest window, 19, ends at 0.9897 across and 0.9947 down, still inside its
            // screen.
            window.unit = Unit{(w % 10) * 0.0521, (w % 5) * 0.1333, 0.5208, 0.4615};
            // Windows 0, 6, 12 and 18 get launch off, and 0, 9 and 18 are maximised.
            if (w % 6 == 0) window.launch = false;
            if (w % 9 == 0) window.maximized = true;
            layout.windows.push_back(window);
        }
        store.layouts["Layout " + std::to_string(l)] = layout;
    }
    return store;
}

}  // namespace brimlet::bench
