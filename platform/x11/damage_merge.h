// The damaged rectangles of one step, merged where they overlap: a march step damages the
// old and the new place of each skeleton, and the skeletons overlap one another, so sending
// the rectangles as they come would copy most pixels several times.
#pragma once

#include <span>
#include <vector>

#include "platform/platform.h"

namespace kel::platform::x11 {

// Two rectangles become their bounding box when it is no larger than the two together, so
// the pixels sent never grow beyond what the rectangles cover counted with overlaps.
std::vector<PixelRect> MergeDamage(std::span<const PixelRect> damaged);

}  // namespace kel::platform::x11
