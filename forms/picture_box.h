// A picture box with a persistent image: drawing goes into the image (`hDC`), `Cls` puts the
// image back to its picture or its background colour, `Refresh` shows it. The box remembers
// what was drawn since the last clear and what changed since the last refresh, so both cost
// in proportion to what moved rather than to the size of the box.
//
// Lines and PaintPicture take the box's scale: twips (ScaleMode 1, the default of a user
// control) or pixels (3, the default of a picture box). A transparent box (BackStyle 0) shows
// only the controls on it over what lies behind.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "forms/control.h"
#include "forms/picture.h"

namespace kel::forms {

inline constexpr int kScaleTwips = 1;
inline constexpr int kScalePixels = 3;

class PictureBox : public Control {
 public:
  PictureBox(Control* parent, std::string name);

  Surface& hDC() { return image_; }
  const Surface& Image() const { return image_; }
  // The persistent image as a picture of its own: the same pixels until either changes.
  Picture ImageAsPicture() const { return MakePicture(image_); }
  // The image becomes these pixels as they are (a copy a port made), or, when their size is
  // not the box's, has them copied in at its top-left corner.
  void TakeImage(platform::SharedPixels pixels);

  const Picture& GetPicture() const { return picture_; }
  void SetPicture(Picture picture);
  // The picture becomes `copy`, which has the same pixels as the present one: what the image
  // shows stays as it is.
  void SwapPicture(Picture copy);
  std::int32_t BackColor() const { return backColour_; }
  // A value that names no colour is a Failure and changes nothing.
  void SetBackColor(std::int32_t colour);
  int BackStyle() const { return backStyle_; }
  // 0 transparent, 1 opaque; anything else is a Failure.
  void SetBackStyle(int style);

  int ScaleMode() const { return scaleMode_; }
  // kScaleTwips or kScalePixels; anything else is a Failure.
  void SetScaleMode(int mode);
  // The inner size in the box's scale.
  int ScaleWidth() const;
  int ScaleHeight() const;
  // A length in the box's scale, in pixels (rounded to the nearest).
  int PixelsX(double length) const;
  int PixelsY(double length) const;

  // A one-pixel line from (x1, y1) up to, not including, (x2, y2), in the box's scale.
  void Line(double x1, double y1, double x2, double y2, std::int32_t colour);
  // Copies the source rectangle of the picture (x2, y2, w2, h2) to the destination rectangle
  // (x1, y1, w1, h1), stretching it to fit; a missing width or height is the source's, a
  // missing source corner 0 and a missing source size the rest of the picture. All in the
  // box's scale. A missing picture is a Failure.
  void PaintPicture(const Picture& picture, double x1, double y1,
                    std::optional<double> w1 = std::nullopt,
                    std::optional<double> h1 = std::nullopt,
                    std::optional<double> x2 = std::nullopt,
                    std::optional<double> y2 = std::nullopt,
                    std::optional<double> w2 = std::nullopt,
                    std::optional<double> h2 = std::nullopt);

  void Move(int left, int top, int width, int height) override;
  bool Windowed() const override { return true; }

  const Surface* OwnImage() const override { return backStyle_ == 1 ? &image_ : nullptr; }

  // The image moves into memory of its own, as it is: out of the form's picture, or out of
  // pixels it was given.
  void KeepImageApart() { image_ = image_.Copy(); }

  void Cls();
  void Refresh();

  // Rectangles changed since the last refresh (image pixels), for tests and ports.
  const std::vector<PixelRect>& PendingDamage() const { return damaged_; }

 protected:
  void Paint(Surface& target, int originX, int originY, const PixelRect& clip) override;
  bool Opaque() const override { return backStyle_ == 1; }

 private:
  void Drawn(const PixelRect& area);
  void RestoreBackground(const PixelRect& area);
  void MarkAllChanged();
  // The whole image shows the background, as it is now.
  void ShowOnlyBackground();
  Pixel BackPixel() const;
  bool DrawsForTheWholeForm(const Form& form, const PixelRect& area) const;

  Surface image_;
  Picture picture_;
  std::int32_t backColour_ = 0;
  int backStyle_ = 1;
  int scaleMode_ = kScalePixels;
  std::vector<PixelRect> drawnSinceCls_;
  std::vector<PixelRect> damaged_;
  bool backgroundChanged_ = true;
};

}  // namespace kel::forms
