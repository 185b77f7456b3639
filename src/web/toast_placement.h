#pragma once
// Where the toast window goes once its page has measured the card.
#include <cstdint>

#include "engine/desktop_types.h"

namespace brimlet {

// The spot the window is first moved to, without sizing, so that it is on the primary screen
// before its DPI is read.
PixelRect toast_staging_point(const PixelRect& work_area);

// The card's CSS size at the window's DPI (below 97 counts as 96), centred in the work area with
// its bottom edge 64 logical pixels above the work area's bottom.
PixelRect toast_window_rect(std::int32_t css_w, std::int32_t css_h, const PixelRect& work_area,
                            std::uint32_t dpi);

}  // namespace brimlet
