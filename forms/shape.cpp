#include "forms/shape.h"

#include "forms/runtime.h"

namespace kel::forms {

void Shape::SetBorderColor(std::int32_t colour) {
  App().ColourOf(colour);
  borderColour_ = colour;
  Invalidate();
}

void Shape::Paint(Surface& target, int originX, int originY, const PixelRect& clip) {
  const Pixel ink = App().ColourOf(borderColour_);
  const int right = originX + Width() - 1, bottom = originY + Height() - 1;
  for (const PixelRect& edge :
       {PixelRect{originX, originY, Width(), 1}, PixelRect{originX, bottom, Width(), 1},
        PixelRect{originX, originY, 1, Height()}, PixelRect{right, originY, 1, Height()}}) {
    target.Fill(Intersect(edge, clip), ink);
  }
}

}  // namespace kel::forms
