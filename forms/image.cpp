/*
 * Draws an Image's picture at its own size or stretched to the control, sampling one source pixel
 * per target device pixel; setting a picture repaints the whole control.
 */
#include "forms/image.h"

namespace kel::forms {

void Image::SetPicture(Picture picture) {
  picture_ = std::move(picture);
  Invalidate({0, 0, Width(), Height()});
}

void Image::Paint(Surface& target, int originX, int originY, const PixelRect& clip) {
  if (!picture_ || picture_->Width() == 0 || picture_->Height() == 0) return;
  // In the target's memory: on a scaled target each pixel of the picture grows by whole pixels.
  const int scale = target.Scale();
  const int width = (stretch ? Width() : picture_->Width()) * scale;
  const int height = (stretch ? Height() : picture_->Height()) * scale;
  originX *= scale;
  originY *= scale;
  const PixelRect shown = Intersect({originX, originY, width, height}, target.ToDevice(clip));
  for (int y = shown.y; y < shown.y + shown.height; ++y) {
    // Each target pixel takes the source pixel under its centre: a 2-row picture over 4 device
    // rows maps offsets 0..3 to (1·2)/8 = 0, 6/8 = 0, 10/8 = 1, 14/8 = 1.
    const int sourceY =
        static_cast<int>((2LL * (y - originY) + 1) * picture_->Height() / (2LL * height));
    const Pixel* in = picture_->Row(sourceY);
    Pixel* out = target.Row(y);
    for (int x = shown.x; x < shown.x + shown.width; ++x) {
      out[x] = in[(2LL * (x - originX) + 1) * picture_->Width() / (2LL * width)];
    }
  }
}

}  // namespace kel::forms
