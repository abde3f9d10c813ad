// A picture box with a persistent image: drawing goes into the image (`hDC`), `Cls` puts the
// image back to its picture or its background colour, `Refresh` shows it. The box remembers
// what was drawn since the last clear and what changed since the last refresh, so both cost
// in proportion to what moved rather than to the size of the box.
#pragma once

#include <cstdint>
#include <vector>

#include "forms/control.h"
#include "forms/picture.h"

namespace kel::forms {

class PictureBox : public Control {
 public:
  PictureBox(Control* parent, std::string name);

  Surface& hDC() { return image_; }
  const Surface& Image() const { return image_; }
  // The persistent image as a picture of its own: the same pixels until either changes.
  Picture ImageAsPicture() const { return MakePicture(image_); }

  const Picture& GetPicture() const { return picture_; }
  void SetPicture(Picture picture);
  std::int32_t BackColor() const { return backColour_; }
  void SetBackColor(std::int32_t colour);

  void Move(int left, int top, int width, int height) override;

  const Surface* OwnImage() const override { return &image_; }

  // The image moves out of the form's picture into memory of its own, as it is.
  void KeepImageApart() { image_ = Surface(image_); }

  void Cls();
  void Refresh();

  // Rectangles changed since the last refresh (image pixels), for tests and ports.
  const std::vector<PixelRect>& PendingDamage() const { return damaged_; }

 protected:
  void Paint(Surface& target, int originX, int originY, const PixelRect& clip) override;
  bool Opaque() const override { return true; }

 private:
  void Drawn(const PixelRect& area);
  void RestoreBackground(const PixelRect& area);
  void MarkAllChanged();
  bool DrawsForTheWholeForm(const Form& form) const;

  Surface image_;
  Picture picture_;
  std::int32_t backColour_ = 0;
  std::vector<PixelRect> drawnSinceCls_;
  std::vector<PixelRect> damaged_;
  bool backgroundChanged_ = true;
};

}  // namespace kel::forms
