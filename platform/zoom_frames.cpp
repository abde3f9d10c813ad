#include "platform/zoom_frames.h"

#include <cmath>
#include <cstdint>

namespace kel::platform {

namespace {

// Edges rather than sizes, so a point and a window interpolate the same way on both sides.
int Between(int from, int to, int step, int count) {
  const double share = static_cast<double>(step) / count;
  return static_cast<int>(std::lround(from + (static_cast<double>(to) - from) * share));
}

}  // namespace

std::vector<PixelRect> ZoomFrames(PixelRect from, PixelRect to, int count) {
  std::vector<PixelRect> frames;
  if (count <= 0) return frames;
  frames.reserve(static_cast<std::size_t>(count));
  for (int step = 1; step <= count; ++step) {
    const int left = Between(from.x, to.x, step, count);
    const int top = Between(from.y, to.y, step, count);
    const int right = Between(from.x + from.width, to.x + to.width, step, count);
    const int bottom = Between(from.y + from.height, to.y + to.height, step, count);
    frames.push_back({left, top, right - left, bottom - top});
  }
  return frames;
}

}  // namespace kel::platform
