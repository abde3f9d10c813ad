/*
 * Drops empty rectangles, then merges any pair whose bounding box is no larger than their summed
 * areas. After each merge the scan starts over from the first rectangle, until a full pass merges
 * nothing.
 */
#include "platform/x11/damage_merge.h"

#include <algorithm>
#include <cstdint>

namespace kel::platform::x11 {

namespace {

// Widened before multiplying, so a large width times height cannot overflow int.
std::int64_t Area(const PixelRect& r) {
  return std::int64_t{r.width} * r.height;
}

PixelRect Bounds(const PixelRect& a, const PixelRect& b) {
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

}  // namespace

std::vector<PixelRect> MergeDamage(std::span<const PixelRect> damaged) {
  std::vector<PixelRect> merged;
  for (const PixelRect& area : damaged) {
    if (!area.Empty()) merged.push_back(area);
  }
  // A step has a handful of rectangles, so trying every pair until none merges is cheap.
  for (bool mergedAny = true; mergedAny;) {
    mergedAny = false;
    for (std::size_t i = 0; i < merged.size() && !mergedAny; ++i) {
      for (std::size_t j = i + 1; j < merged.size(); ++j) {
        const PixelRect both = Bounds(merged[i], merged[j]);
        // For example, 0,0,10x10 and 5,0,10x10 give a 15x10 box: 150 is no more than 200, so they
        // merge. Two 10x10 squares far apart give a much larger box, so they stay separate.
        if (Area(both) <= Area(merged[i]) + Area(merged[j])) {
          merged[i] = both;
          merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(j));
          mergedAny = true;
          break;
        }
      }
    }
  }
  return merged;
}

}  // namespace kel::platform::x11
