#include "forms/line.h"

#include <algorithm>
#include <cstdlib>

#include "forms/runtime.h"

namespace kel::forms {

void LineControl::SetEnds(int x1, int y1, int x2, int y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  Move(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
  Invalidate();
}

void LineControl::SetBorderColor(std::int32_t colour) {
  App().ColourOf(colour);
  borderColour_ = colour;
  Invalidate();
}

void LineControl::Paint(Surface& target, int originX, int originY, const PixelRect& clip) {
  const Pixel ink = App().ColourOf(borderColour_);
  // Both ends in form pixels; the line includes them.
  int x = originX + x1_ - Left(), y = originY + y1_ - Top();
  const int endX = originX + x2_ - Left(), endY = originY + y2_ - Top();
  const int dx = std::abs(endX - x), dy = -std::abs(endY - y);
  const int stepX = x < endX ? 1 : -1, stepY = y < endY ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    if (x >= clip.x && y >= clip.y && x < clip.x + clip.width && y < clip.y + clip.height)
      target.SetPixel(x, y, ink);
    if (x == endX && y == endY) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

}  // namespace kel::forms
