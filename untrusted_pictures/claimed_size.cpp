#include "untrusted_pictures/claimed_size.h"

#include <string_view>

namespace kel::untrusted_pictures {

namespace {

std::int64_t BigEndian(std::span<const unsigned char> bytes) {
  std::int64_t value = 0;
  for (const unsigned char byte : bytes) value = value << 8 | byte;
  return value;
}

// Every marker from C0 to CF starts a frame but the tables' (C4, CC) and the reserved C8.
bool StartsAFrame(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

// The signature, then the header chunk: its length, "IHDR", the width and the height.
std::optional<ClaimedSize> ClaimedPngSize(std::span<const unsigned char> png) {
  if (png.size() < 24) return std::nullopt;
  if (std::string_view(reinterpret_cast<const char*>(png.data()) + 12, 4) != "IHDR") {
    return std::nullopt;
  }
  return ClaimedSize{BigEndian(png.subspan(16, 4)), BigEndian(png.subspan(20, 4))};
}

// The markers after the start of image, each segment stepped over by its length, up to the
// frame's: the precision, then the height and the width.
std::optional<ClaimedSize> ClaimedJpegSize(std::span<const unsigned char> jpeg) {
  std::size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    if (jpeg[at] != 0xFF) return std::nullopt;
    const unsigned char marker = jpeg[at + 1];
    if (marker == 0xFF) {  // fill
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a segment
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // the end, or a scan first
    if (StartsAFrame(marker)) {
      if (at + 9 > jpeg.size()) return std::nullopt;
      return ClaimedSize{BigEndian(jpeg.subspan(at + 7, 2)), BigEndian(jpeg.subspan(at + 5, 2))};
    }
    at += 2 + static_cast<std::size_t>(BigEndian(jpeg.subspan(at + 2, 2)));
  }
  return std::nullopt;
}

}  // namespace kel::untrusted_pictures
