/*
 * Converts output geometry from the compositor's logical layout to device pixels, gives the box
 * around non-empty rectangles, and swaps width and height for quarter-turn transforms.
 */
#include "platform/wayland/layout.h"

#include <cmath>

#include "platform/damage.h"

namespace kel::platform::wayland {

namespace {

// Position times device extent over logical extent: logical x 1920 on an output 1920 logical and
// 3840 device wide gives 3840; a non-positive extent leaves it unscaled.
int Scaled(int logical, int device, int logicalExtent) {
  if (logicalExtent <= 0) return logical;
  return static_cast<int>(
      std::lround(static_cast<double>(logical) * device / static_cast<double>(logicalExtent)));
}

}  // namespace

PixelRect DeviceRect(const OutputGeometry& output) {
  const PixelSize device = output.deviceSize;
  return {Scaled(output.logical.x, device.width, output.logical.width),
          Scaled(output.logical.y, device.height, output.logical.height), device.width,
          device.height};
}

std::optional<PixelRect> BoundingBox(std::span<const PixelRect> rects) {
  std::optional<PixelRect> box;
  for (const PixelRect& rect : rects) {
    if (rect.Empty()) continue;
    box = box ? Bounds(*box, rect) : rect;
  }
  return box;
}

PixelSize TurnedSize(PixelSize mode, int transform) {
  // Transforms 1, 3, 5 and 7 turn the output by 90 or 270 degrees.
  return transform % 2 == 1 ? PixelSize{mode.height, mode.width} : mode;
}

}  // namespace kel::platform::wayland
