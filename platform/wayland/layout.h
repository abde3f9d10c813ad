// Where each output lies in the picture the march is drawn in. The march works in device pixels,
// as on X11, so an output scaled by 2 shows twice as many of them as its logical size; the
// outputs keep the places the compositor's logical layout gives them, scaled the same way.
#pragma once

#include <optional>
#include <span>

#include "platform/platform.h"

namespace kel::platform::wayland {

struct OutputGeometry {
  PixelRect logical;     // the output's place and size in the compositor's layout
  PixelSize deviceSize;  // its pixels, turned as it shows them
};

// The output's pixels in the layout scaled to device pixels.
PixelRect DeviceRect(const OutputGeometry& output);

// The smallest rectangle holding every output's device rectangle; nothing when there are none.
std::optional<PixelRect> BoundingBox(std::span<const PixelRect> rects);

// The size an output shows at a wl_output transform: the mode's width and height swapped when it
// is turned a quarter.
PixelSize TurnedSize(PixelSize mode, int transform);

}  // namespace kel::platform::wayland
