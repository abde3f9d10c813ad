// A line control: a one-pixel line between two points of its parent, in its border colour.
// Its place is the rectangle the two points span.
#pragma once

#include <cstdint>

#include "forms/control.h"
#include "forms/system_colours.h"

namespace kel::forms {

class LineControl : public Control {
 public:
  using Control::Control;

  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  int X2() const { return x2_; }
  int Y2() const { return y2_; }
  // Both ends, in the parent's pixels.
  void SetEnds(int x1, int y1, int x2, int y2);

  std::int32_t BorderColor() const { return borderColour_; }
  // A value that names no colour is a Failure and changes nothing.
  void SetBorderColor(std::int32_t colour);

 protected:
  void Paint(Surface& target, int originX, int originY, const PixelRect& clip) override;

 private:
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  std::int32_t borderColour_ = system_colour::kWindowText;
};

}  // namespace kel::forms
