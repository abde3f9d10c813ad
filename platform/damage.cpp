/*
 * Clips, joins and merges pixel rectangles. MergeDamage drops empty rectangles, then joins any
 * pair whose bounding box is no larger than their two areas added together, and starts over after
 * each join until no pair qualifies.
 */
#include "platform/damage.h"

#include <algorithm>
#include <cstdint>

namespace kel::platform {

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that only touch give an empty result: {0,0,10,10} and {10,0,5,5} share no pixel.
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

PixelRect Bounds(const PixelRect& a, const PixelRect& b) {
  // An empty side is ignored rather than stretching the box.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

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
        // {0,0,10,10} and {5,0,10,10} give a 150-pixel box against 200 and merge, while
        // {0,0,10,10} and {20,20,10,10} give 900 against 200 and stay apart.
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

}  // namespace kel::platform
