#include "forms/picture_box.h"

#include <algorithm>

#include "forms/colour.h"
#include "forms/form.h"

namespace kel::forms {

namespace {

// Past this many separate rectangles one bounding box is cheaper to handle than the list.
constexpr std::size_t kMaxRectangles = 32;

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
  image_.OnDrawn([this](const PixelRect& area) { Drawn(area); });
}

void PictureBox::SetPicture(Picture picture) {
  picture_ = std::move(picture);
  // Setting the picture shows it at once, over whatever was drawn.
  RestoreBackground({0, 0, image_.Width(), image_.Height()});
  drawnSinceCls_.clear();
  MarkAllChanged();
}

void PictureBox::SetBackColor(std::int32_t colour) {
  backColour_ = colour;
  if (!picture_) {
    RestoreBackground({0, 0, image_.Width(), image_.Height()});
    drawnSinceCls_.clear();
    MarkAllChanged();
  }
}

void PictureBox::Move(int left, int top, int width, int height) {
  const bool resized = width != Width() || height != Height();
  Control::Move(left, top, width, height);
  if (!resized) return;
  if (Form* form = OwnerForm(); form && DrawsForTheWholeForm(*form)) {
    // Nothing else shows on the form: the box draws straight into the form's picture, which
    // is what the window shows, so the screen needs neither a second image nor a copy.
    const Surface previous = image_;  // the listener stays with the box's image
    image_.DrawInto(form->Picture());
    image_.Fill({0, 0, image_.Width(), image_.Height()}, PixelFromColour(backColour_));
    BitBlt(image_, 0, 0, previous.Width(), previous.Height(), previous, 0, 0, RasterOp::SrcCopy);
    drawnSinceCls_.clear();
  } else {
    image_.Resize(Width(), Height(), PixelFromColour(backColour_));
  }
  MarkAllChanged();
}

bool PictureBox::DrawsForTheWholeForm(const Form& form) const {
  return Parent() == static_cast<const Control*>(&form) && Visible() && form.TopChild() == this &&
         !TopChild() && Area() == PixelRect{0, 0, form.Picture().Width(), form.Picture().Height()};
}

void PictureBox::MarkAllChanged() {
  backgroundChanged_ = true;
  damaged_.assign(1, PixelRect{0, 0, image_.Width(), image_.Height()});
}

void PictureBox::Drawn(const PixelRect& area) {
  AddRectangle(drawnSinceCls_, area);
  AddRectangle(damaged_, area);
}

void PictureBox::RestoreBackground(const PixelRect& area) {
  const PixelRect clipped = Intersect(area, {0, 0, image_.Width(), image_.Height()});
  if (clipped.Empty()) return;
  const Pixel back = PixelFromColour(backColour_);
  for (int y = clipped.y; y < clipped.y + clipped.height; ++y) {
    Pixel* out = image_.Row(y) + clipped.x;
    int x = clipped.x;
    if (picture_ && y < picture_->Height()) {
      const int fromPicture = std::clamp(picture_->Width() - x, 0, clipped.width);
      std::copy_n(picture_->Row(y) + x, fromPicture, out);
      x += fromPicture;
      out += fromPicture;
    }
    std::fill_n(out, clipped.x + clipped.width - x, back);
  }
}

void PictureBox::Cls() {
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
    inForm.push_back({area.x + origin.width, area.y + origin.height, area.width, area.height});
  }
  damaged_.clear();
  if (Form* form = OwnerForm()) form->Repaint(inForm);
}

void PictureBox::Paint(Surface& target, int originX, int originY, const PixelRect& clip) {
  if (image_.SharesPixelsWith(target)) return;  // drawn there already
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
