/*
 * BandRows turns a sixteenth of the picture's bytes, kept within 1 and 4 MB, into whole rows, and
 * ReadInBands walks the area downward one band at a time.
 */
#include "platform/x11/bands.h"

#include <algorithm>

namespace kel::platform::x11 {

int BandRows(PixelSize picture) {
  constexpr long long kMinBytes = 1 << 20;
  constexpr long long kMaxBytes = 4 << 20;
  const long long rowBytes = std::max(picture.width, 1) * 4LL;
  // For 1920x1080, the rows take 7680 bytes and a sixteenth is 518400 bytes, raised to 1048576,
  // which gives 136 rows.
  const long long bytes = std::clamp(rowBytes * picture.height / 16, kMinBytes, kMaxBytes);
  return static_cast<int>(std::clamp<long long>(bytes / rowBytes, 1, std::max(picture.height, 1)));
}

bool ReadInBands(ScreenImage& band, Drawable source, PixelRect area, PixelTarget into) {
  const PixelSize size = band.Size();
  if (size.width != area.width || size.height > area.height) return false;
  for (int row = 0; row < area.height; row += size.height) {
    // The last band is read as a whole one ending at the bottom edge.
    const int top = std::min(row, area.height - size.height);
    if (!band.Read(source, area.x, area.y + top)) return false;
    // For 300 rows in 136-row bands, reads happen at 0, 136 and 164, and the last copies only its
    // bottom 28 rows.
    band.CopyRows(row - top, size.height - (row - top), into, row);
  }
  return true;
}

}  // namespace kel::platform::x11
