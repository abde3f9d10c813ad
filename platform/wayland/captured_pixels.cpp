#include "platform/wayland/captured_pixels.h"

#include <cstring>

#include "platform/wayland/layout.h"

namespace kel::platform::wayland {

namespace {

bool RedFirst(std::uint32_t format) {
  return format == shm_format::kAbgr8888 || format == shm_format::kXbgr8888;
}

Pixel ToOurs(std::uint32_t value, bool redFirst) {
  if (redFirst) return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
  return value & 0xFFFFFF;  // no alpha: our pixels leave the top byte clear
}

std::uint32_t ValueAt(const CapturedPixels& captured, int x, int y) {
  std::uint32_t value = 0;
  std::memcpy(&value,
              captured.data + static_cast<std::ptrdiff_t>(y) * captured.strideBytes +
                  static_cast<std::ptrdiff_t>(x) * 4,
              sizeof value);
  return value;
}

// Where a pixel of the turned picture lies in the copy. Coordinates are doubled and taken from
// the centre, so every quarter turn and mirror stays in whole numbers.
struct SourceMapping {
  int turned;  // the turned picture's width and height
  int turnedHeight;
  int transform;
  bool yInverted;
  int width;  // the copy's
  int height;

  void Locate(int x, int y, int& sourceX, int& sourceY) const {
    int cx = 2 * x + 1 - turned;
    const int cy = 2 * y + 1 - turnedHeight;
    if (transform >= 4) cx = -cx;  // the flipped transforms mirror first
    int sx = cx;
    int sy = cy;
    switch (transform % 4) {
      case 1:
        sx = cy;
        sy = -cx;
        break;
      case 2:
        sx = -cx;
        sy = -cy;
        break;
      case 3:
        sx = -cy;
        sy = cx;
        break;
      default:
        break;
    }
    if (yInverted) sy = -sy;
    sourceX = (sx + width - 1) / 2;
    sourceY = (sy + height - 1) / 2;
  }
};

}  // namespace

bool ReadableFormat(std::uint32_t format) {
  return format == shm_format::kArgb8888 || format == shm_format::kXrgb8888 ||
         format == shm_format::kAbgr8888 || format == shm_format::kXbgr8888;
}

bool WriteCaptured(const CapturedPixels& captured, PixelTarget target) {
  if (!ReadableFormat(captured.format) || captured.data == nullptr || target.pixels == nullptr) {
    return false;
  }
  const int transform = captured.transform & 7;
  if (TurnedSize({captured.width, captured.height}, transform) !=
      PixelSize{target.width, target.height}) {
    return false;
  }
  const bool redFirst = RedFirst(captured.format);
  if (transform == 0 && !captured.yInverted) {
    // The common case: row by row, as it stands.
    for (int y = 0; y < target.height; ++y) {
      Pixel* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
      std::memcpy(row, captured.data + static_cast<std::ptrdiff_t>(y) * captured.strideBytes,
                  static_cast<std::size_t>(target.width) * sizeof(Pixel));
      for (int x = 0; x < target.width; ++x) row[x] = ToOurs(row[x], redFirst);
    }
    return true;
  }
  const SourceMapping mapping{target.width,       target.height,  transform,
                              captured.yInverted, captured.width, captured.height};
  for (int y = 0; y < target.height; ++y) {
    Pixel* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
    for (int x = 0; x < target.width; ++x) {
      int sx = 0;
      int sy = 0;
      mapping.Locate(x, y, sx, sy);
      row[x] = ToOurs(ValueAt(captured, sx, sy), redFirst);
    }
  }
  return true;
}

}  // namespace kel::platform::wayland
