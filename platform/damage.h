// Rectangle arithmetic for damaged areas, shared by the forms runtime and the ports.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/platform.h"

namespace kel::platform {

PixelRect Intersect(const PixelRect& a, const PixelRect& b);
PixelRect Bounds(const PixelRect& a, const PixelRect& b);
inline std::int64_t Area(const PixelRect& r) {
  return std::int64_t{r.width} * r.height;
}

// A march step damages the old and the new place of each skeleton, and the skeletons overlap
// one another: two rectangles become their bounding box when it is no larger than the two
// together, so the pixels handled never grow beyond what the rectangles cover.
std::vector<PixelRect> MergeDamage(std::span<const PixelRect> damaged);

}  // namespace kel::platform
