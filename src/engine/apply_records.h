#pragma once
// The records one arrangement passes between its stages: the undo snapshot, the pairing of saved
// windows with live ones, what was placed, what glides, and the applications still awaited.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/desktop_types.h"
#include "engine/layout_records.h"

namespace brimlet {

using MonotonicTime = std::chrono::steady_clock::time_point;

// How one window was before the arrangement.
struct UndoEntry {
    PixelRect bounds;  // visible bounds
    WindowHandle hwnd = 0;
    bool maximized = false;
    friend bool operator==(const UndoEntry&, const UndoEntry&) = default;
};

// A saved window and the live window chosen for it.
struct Assignment {
    SavedWindow saved;
    WindowHandle hwnd = 0;
    friend bool operator==(const Assignment&, const Assignment&) = default;
};

// An assignment and the visible bounds read right after it was placed.
struct PlacedWindow {
    Assignment assignment;
    PixelRect bounds;
    friend bool operator==(const PlacedWindow&, const PlacedWindow&) = default;
};

struct GlideMove {
    PixelRect from;  // the window's visible bounds when the move was planned
    PixelRect to;    // the target
    PixelRect area;  // the target screen's work area
    WindowHandle hwnd = 0;
    friend bool operator==(const GlideMove&, const GlideMove&) = default;
};

// An application the current apply started and has not arranged yet.
struct PendingLaunch {
    std::vector<SavedWindow> windows;  // its saved windows, in layout order
    MonotonicTime started;
    std::optional<MonotonicTime> first_window_seen;
};

// The summary of the current apply, kept until its launches are done.
struct PendingResult {
    std::string layout_name;
    std::vector<std::string> failed_apps;  // display names
    std::uint64_t seq = 0;
    std::uint64_t launches_left = 0;
};

}  // namespace brimlet
