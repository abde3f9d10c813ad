// An image control: shows a picture, scaled to the control's size when it stretches.
#pragma once

#include "forms/control.h"
#include "forms/picture.h"

namespace kel::forms {

class Image : public Control {
 public:
  using Control::Control;

  void SetPicture(Picture picture);
  const Picture& GetPicture() const { return picture_; }
  bool stretch = false;

 protected:
  void Paint(Surface& target, int originX, int originY, const PixelRect& clip) override;

 private:
  Picture picture_;
};

}  // namespace kel::forms
