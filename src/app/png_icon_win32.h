#pragma once
// System icons made from the PNG pictures built into the executable.
#include <windows.h>

namespace brimlet {

// The RCDATA resource `id` decoded and made an icon of its own size; null when the resource is
// missing or is not a picture of `side` x `side` pixels. The caller destroys it (DestroyIcon).
HICON icon_from_png_resource(HINSTANCE instance, int id, int side);

}  // namespace brimlet
