// A shape: the outline of a rectangle, one pixel wide, in its border colour; the inside shows
// what lies behind it.
#pragma once

#include <cstdint>

#include "forms/control.h"
#include "forms/system_colours.h"

namespace kel::forms {

class Shape : public Control {
 public:
  using Control::Control;

  std::int32_t BorderColor() const { return borderColour_; }
  // A value that names no colour is a Failure and changes nothing.
  void SetBorderColor(std::int32_t colour);

 protected:
  void Paint(Surface& target, int originX, int originY, const PixelRect& clip) override;

 private:
  std::int32_t borderColour_ = system_colour::kWindowText;
};

}  // namespace kel::forms
