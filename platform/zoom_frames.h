// The outlines of the title-bar zoom: a rectangle growing from one place on the screen to
// another (or shrinking back), as a port draws it one outline at a time.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace kel::platform {

// `count` outlines evenly spaced from just after `from` to `to` itself, each edge moving in a
// straight line and rounded to the nearest pixel. A rectangle of no size (a point) is a valid
// end.
std::vector<PixelRect> ZoomFrames(PixelRect from, PixelRect to, int count);

}  // namespace kel::platform
