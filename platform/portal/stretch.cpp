/*
 * Scales a picture into a target by nearest sampling. Source columns are worked out once for all
 * rows, source rows once per row, and rows of equal width are copied whole.
 */
#include "platform/portal/stretch.h"

#include <algorithm>
#include <vector>

namespace kel::platform::portal {

void StretchInto(const PixelBuffer& picture, PixelTarget target) {
  // The target is left untouched when there is no picture or no target memory.
  if (picture.width <= 0 || picture.height <= 0 || target.pixels == nullptr) return;
  // Each target column samples the source column under its centre.
  std::vector<int> columns(static_cast<std::size_t>(std::max(target.width, 0)));
  for (int x = 0; x < target.width; ++x) {
    // 64-bit arithmetic keeps (2x+1)·width from overflowing. Source 1920 into target 3840 gives
    // x=0 → 1920/7680 = 0, x=1 → 5760/7680 = 0, x=2 → 9600/7680 = 1.
    columns[static_cast<std::size_t>(x)] = static_cast<int>(
        (static_cast<std::int64_t>(2 * x + 1) * picture.width) / (2 * std::int64_t{target.width}));
  }
  for (int y = 0; y < target.height; ++y) {
    const auto sourceY = static_cast<int>((static_cast<std::int64_t>(2 * y + 1) * picture.height) /
                                          (2 * std::int64_t{target.height}));
    const Pixel* from =
        picture.pixels.data() + static_cast<std::ptrdiff_t>(sourceY) * picture.width;
    Pixel* to = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
    // With equal widths every column maps to itself, since (2x+1)·w/(2w) is x, so a plain copy
    // gives the same row.
    if (picture.width == target.width) {
      std::copy(from, from + picture.width, to);
      continue;
    }
    for (int x = 0; x < target.width; ++x) to[x] = from[columns[static_cast<std::size_t>(x)]];
  }
}

}  // namespace kel::platform::portal
