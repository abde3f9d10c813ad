/*
 * Keeps a persistent image for a box and tracks what changed in it. Every drawing on image_
 * reports its area through the listener set in the constructor. Drawn adds that area to
 * drawnSinceCls_, so Cls can put back only those areas, and to damaged_, which Refresh hands to
 * the owner form in form coordinates. backgroundChanged_ makes the next Cls restore the whole
 * image instead, and Paint copies the image onto the form's surface.
 */
#include "forms/picture_box.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>

#include "classic_rules/failure.h"
#include "forms/form.h"
#include "forms/runtime.h"

namespace kel::forms {

namespace {

// Past this many separate rectangles one bounding box is cheaper to handle than the list.
constexpr std::size_t kMaxRectangles = 32;

// Empty areas are dropped. After each addition the list goes through platform::MergeDamage, and
// past kMaxRectangles entries it becomes one bounding box, so its length stays bounded.
void AddRectangle(std::vector<PixelRect>& list, const PixelRect& area) {
  if (area.Empty()) return;
  list.push_back(area);
  list = platform::MergeDamage(list);
  if (list.size() <= kMaxRectangles) return;
  PixelRect all;
  for (const PixelRect& each : list) all = Bounds(all, each);
  list.assign(1, all);
}

}  // namespace

PictureBox::PictureBox(Control* parent, std::string name) : Control(parent, std::move(name)) {
  // TakeImage and Move replace or redirect image_ without registering this listener again.
  image_.OnDrawn([this](const PixelRect& area) { Drawn(area); });
}

void PictureBox::SetPicture(Picture picture) {
  picture_ = std::move(picture);
  // Setting the picture shows it at once, over whatever was drawn.
  ShowOnlyBackground();
}

void PictureBox::ShowOnlyBackground() {
  // Repaints the whole image from the picture or the back colour, forgets earlier drawings and
  // queues the whole image for the next Refresh.
  RestoreBackground({0, 0, image_.Width(), image_.Height()});
  drawnSinceCls_.clear();
  // The image is its background now: the next Cls has nothing to restore.
  backgroundChanged_ = false;
  damaged_.assign(1, PixelRect{0, 0, image_.Width(), image_.Height()});
}

void PictureBox::TakeImage(platform::SharedPixels pixels) {
  if (!pixels) return;
  Surface taken = Surface::Holding(std::move(pixels));
  const bool fits = taken.Width() == image_.Width() && taken.Height() == image_.Height();
  // An image that is the form's picture keeps drawing there.
  if (!fits || image_.Pinned()) {
    // A different size or a pinned image keeps its own memory and size; the pixels are copied in
    // at its top-left corner.
    BitBlt(image_, 0, 0, taken.Width(), taken.Height(), taken, 0, 0, RasterOp::SrcCopy);
    return;
  }
  image_ = std::move(taken);  // the box keeps listening to its image
  // The new pixels replace every earlier drawing, so nothing is left for Cls to clear, and the
  // whole image must be restored and repainted next time.
  drawnSinceCls_.clear();
  MarkAllChanged();
}

void PictureBox::SwapPicture(Picture copy) {
  const bool sameSize = copy && picture_ && copy->Width() == picture_->Width() &&
                        copy->Height() == picture_->Height();
  // Only a same-size picture just replaces the pointer and leaves the image untouched. A null on
  // either side or any size difference repaints through SetPicture: 100 by 50 for 100 by 50 keeps
  // the image, for 80 by 50 repaints it.
  if (!sameSize) return SetPicture(std::move(copy));
  picture_ = std::move(copy);
}

Pixel PictureBox::BackPixel() const {
  // A box on no form yet has only plain colours to show.
  const Form* form = OwnerForm();
  if (!form) return 0;
  return App().ColourOf(backColour_);
}

void PictureBox::SetBackColor(std::int32_t colour) {
  // On a form, ColourOf throws a Failure for a value that names no colour before backColour_
  // changes. Off a form, any value is stored.
  if (OwnerForm()) App().ColourOf(colour);
  backColour_ = colour;
  if (!picture_) ShowOnlyBackground();
}

void PictureBox::Move(int left, int top, int width, int height) {
  const PixelRect next{left, top, std::max(width, 0), std::max(height, 0)};
  if (next.width != Width() || next.height != Height()) {
    // The image takes its new size first, so a handler of the resize paints on it.
    if (Form* form = OwnerForm(); form && DrawsForTheWholeForm(*form, next)) {
      // Nothing else shows on the form: the box draws straight into the form's picture, which
      // is what the window shows, so the screen needs neither a second image nor a copy.
      const Surface previous = image_;  // the listener stays with the box's image
      // From here the image draws into the form's picture. previous is the source of the old
      // contents, which are copied to the top-left after the whole area is filled with the back
      // colour.
      image_.DrawInto(form->Picture());
      image_.Fill({0, 0, image_.Width(), image_.Height()}, BackPixel());
      BitBlt(image_, 0, 0, previous.Width(), previous.Height(), previous, 0, 0, RasterOp::SrcCopy);
      drawnSinceCls_.clear();
    } else {
      image_.Resize(next.width, next.height, BackPixel());
    }
    MarkAllChanged();
  }
  Control::Move(left, top, width, height);
}

bool PictureBox::DrawsForTheWholeForm(const Form& form, const PixelRect& area) const {
  // True only for a direct child of the form, at scale 1, visible, opaque and topmost among the
  // form's children, with no children of its own. It must also cover exactly the form's picture:
  // for a 640 by 480 picture, area must be {0, 0, 640, 480}.
  return Parent() == static_cast<const Control*>(&form) && form.Scale() == 1 && Visible() &&
         backStyle_ == 1 && form.TopChild() == this && !TopChild() &&
         area == PixelRect{0, 0, form.Picture().Width(), form.Picture().Height()};
}

void PictureBox::MarkAllChanged() {
  backgroundChanged_ = true;
  damaged_.assign(1, PixelRect{0, 0, image_.Width(), image_.Height()});
}

void PictureBox::Drawn(const PixelRect& area) {
  // Each drawn area is remembered twice: once for Cls to clear and once for Refresh to show.
  AddRectangle(drawnSinceCls_, area);
  AddRectangle(damaged_, area);
}

void PictureBox::RestoreBackground(const PixelRect& area) {
  const PixelRect clipped = Intersect(area, {0, 0, image_.Width(), image_.Height()});
  if (clipped.Empty()) return;
  const Pixel back = BackPixel();
  // A picture in the image's own pixels is there already (a desktop copy read into them).
  const bool pictureInPlace = picture_ && picture_->SharesPixelsWith(image_) &&
                              picture_->View().stride == image_.View().stride;
  for (int y = clipped.y; y < clipped.y + clipped.height; ++y) {
    Pixel* out = image_.Row(y) + clipped.x;
    int x = clipped.x;
    // The picture sits at the top-left. In each row, the part it covers comes from the picture,
    // either left in place or copied, and the rest gets the back colour. With a picture 50 wide
    // and an area from x 40 of width 30, columns 40 to 49 come from the picture and 50 to 69 are
    // back colour; rows below the picture are all back colour.
    if (pictureInPlace && y < picture_->Height()) {
      const int fromPicture = std::clamp(picture_->Width() - x, 0, clipped.width);
      x += fromPicture;
      out += fromPicture;
    } else if (picture_ && y < picture_->Height()) {
      const int fromPicture = std::clamp(picture_->Width() - x, 0, clipped.width);
      std::copy_n(picture_->Row(y) + x, fromPicture, out);
      x += fromPicture;
      out += fromPicture;
    }
    std::fill_n(out, clipped.x + clipped.width - x, back);
  }
}

void PictureBox::Cls() {
  // MarkAllChanged, which sets this flag, also queues the whole image for Refresh. Otherwise only
  // the rectangles drawn since the last Cls are restored, and each is queued here.
  if (backgroundChanged_) {
    RestoreBackground({0, 0, image_.Width(), image_.Height()});
    backgroundChanged_ = false;
  } else {
    for (const PixelRect& area : drawnSinceCls_) {
      RestoreBackground(area);
      AddRectangle(damaged_, area);
    }
  }
  drawnSinceCls_.clear();
}

void PictureBox::Refresh() {
  if (damaged_.empty()) return;
  std::vector<PixelRect> inForm;
  inForm.reserve(damaged_.size());
  const platform::PixelSize origin = OriginInForm();
  for (const PixelRect& area : damaged_) {
    // Shifts each image rectangle by the box's origin in the form: {2, 3, 10, 10} at origin (100,
    // 50) becomes {102, 53, 10, 10}.
    inForm.push_back({area.x + origin.width, area.y + origin.height, area.width, area.height});
  }
  // The damage is dropped even when there is no owner form to repaint.
  damaged_.clear();
  if (Form* form = OwnerForm()) form->Repaint(inForm);
}

void PictureBox::SetBackStyle(int style) {
  if (style != 0 && style != 1) throw classic_rules::Failure("Invalid property value: BackStyle");
  if (style == backStyle_) return;
  backStyle_ = style;
  Invalidate();
}

void PictureBox::SetScaleMode(int mode) {
  // Any other mode throws and keeps the present one; only lengths converted later change.
  if (mode != kScaleTwips && mode != kScalePixels)
    throw classic_rules::Failure("Invalid property value: ScaleMode");
  scaleMode_ = mode;
}

int PictureBox::ScaleWidth() const {
  return scaleMode_ == kScaleTwips ? Width() * App().TwipsPerPixelX() : Width();
}

int PictureBox::ScaleHeight() const {
  return scaleMode_ == kScaleTwips ? Height() * App().TwipsPerPixelY() : Height();
}

int PictureBox::PixelsX(double length) const {
  // Twips are divided by twips per pixel and rounded to the nearest, halves away from zero: 1000
  // twips at 15 per pixel are 66.67, so 67 pixels.
  const double pixels = scaleMode_ == kScaleTwips ? length / App().TwipsPerPixelX() : length;
  return static_cast<int>(std::lround(pixels));
}

int PictureBox::PixelsY(double length) const {
  const double pixels = scaleMode_ == kScaleTwips ? length / App().TwipsPerPixelY() : length;
  return static_cast<int>(std::lround(pixels));
}

void PictureBox::Line(double x1, double y1, double x2, double y2, std::int32_t colour) {
  const Pixel ink = App().ColourOf(colour);
  ForEachLinePoint(PixelsX(x1), PixelsY(y1), PixelsX(x2), PixelsY(y2), false,
                   [&](int x, int y) { image_.SetPixel(x, y, ink); });
}

void PictureBox::PaintPicture(const Picture& picture, double x1, double y1,
                              std::optional<double> w1, std::optional<double> h1,
                              std::optional<double> x2, std::optional<double> y2,
                              std::optional<double> w2, std::optional<double> h2) {
  if (!picture) throw classic_rules::Failure("Invalid picture");
  // Defaults build in this order: source corner, then source size as the rest of the picture from
  // that corner, then destination size as the source size. A 100 by 80 picture with x2 at 20
  // pixels and no w2 or w1 copies 80 columns onto 80.
  const int sourceX = x2 ? PixelsX(*x2) : 0;
  const int sourceY = y2 ? PixelsY(*y2) : 0;
  const int sourceWidth = w2 ? PixelsX(*w2) : picture->Width() - sourceX;
  const int sourceHeight = h2 ? PixelsY(*h2) : picture->Height() - sourceY;
  const int width = w1 ? PixelsX(*w1) : sourceWidth;
  const int height = h1 ? PixelsY(*h1) : sourceHeight;
  StretchBlt(image_, PixelsX(x1), PixelsY(y1), width, height, *picture, sourceX, sourceY,
             sourceWidth, sourceHeight, RasterOp::SrcCopy);
}

void PictureBox::Paint(Surface& target, int originX, int originY, const PixelRect& clip) {
  if (backStyle_ == 0) return;
  if (image_.SharesPixelsWith(target)) return;  // drawn there already
  if (target.Scale() != 1) {
    // Each pixel of the image grows by whole pixels.
    StretchBlt(target, clip.x, clip.y, clip.width, clip.height, image_, clip.x - originX,
               clip.y - originY, clip.width, clip.height, RasterOp::SrcCopy);
    return;
  }
  // At scale 1, each clip row is copied from the matching image row. Rows outside the image, or
  // starting left of it, are skipped, and each copy stops at the image's right edge. With originX
  // 5, clip.x 10 and width 100 over an image 60 wide, copying starts at image column 5 and takes
  // 55 pixels.
  for (int y = clip.y; y < clip.y + clip.height; ++y) {
    const int sourceY = y - originY;
    if (sourceY < 0 || sourceY >= image_.Height()) continue;
    const int sourceX = clip.x - originX;
    const int count = std::min(clip.width, image_.Width() - sourceX);
    if (sourceX < 0 || count <= 0) continue;
    std::copy_n(image_.Row(sourceY) + sourceX, count, target.Row(y) + clip.x);
  }
}

}  // namespace kel::forms
