/*
 * Draws a shape as a one-pixel rectangle outline in its border colour, leaving the inside
 * unfilled.
 */
#include "forms/shape.h"

#include "forms/runtime.h"

namespace kel::forms {

void Shape::SetBorderColor(std::int32_t colour) {
  // Called only as a check, so that a value which names no colour fails before borderColour_
  // changes.
  App().ColourOf(colour);
  borderColour_ = colour;
  Invalidate();
}

void Shape::Paint(Surface& target, int originX, int originY, const PixelRect& clip) {
  OutlineRect(target, {originX, originY, Width(), Height()}, App().ColourOf(borderColour_), clip);
}

}  // namespace kel::forms
