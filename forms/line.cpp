/*
 * Keeps a line's two ends in parent pixels, places the control on the rectangle they span, and
 * plots the line's points in its border colour, keeping only those inside the clip.
 */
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
  // Both ends are drawn, hence the +1: ends (10,5) and (3,8) give Move(3, 5, 8, 4).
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
  ForEachLinePoint(
      originX + x1_ - Left(), originY + y1_ - Top(), originX + x2_ - Left(), originY + y2_ - Top(),
      true, [&](int x, int y) {
        if (x >= clip.x && y >= clip.y && x < clip.x + clip.width && y < clip.y + clip.height)
          target.SetPixel(x, y, ink);
      });
}

}  // namespace kel::forms
