// A 32-bit pixel surface with the raster operations the program draws with. Every operation
// clips to the surface and reports the rectangle it touched, so owners can track damage.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/damage.h"
#include "platform/platform.h"

namespace kel::forms {

using platform::Pixel;
using platform::PixelRect;

enum class RasterOp { SrcCopy, SrcAnd, SrcInvert };

// COLORONCOLOR: nearest neighbour, no blending. The only mode we draw with.
inline constexpr int COLORONCOLOR = 3;

// Pixels live in memory of the surface's own, or in memory lent by a window (what is drawn
// there is what the window shows). Copies of a surface with memory of its own share it until
// one of them is drawn on, so a picture made of an image costs nothing while neither changes.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, Pixel fill = 0);
  // Draws into pixels held elsewhere too (a window's buffer): writes always land there.
  explicit Surface(platform::SharedPixels lent);
  // Takes pixels made elsewhere (a desktop copy) as memory of its own, copied on write.
  static Surface Holding(platform::SharedPixels pixels);
  Surface(const Surface& other);
  Surface(Surface&& other) noexcept;
  Surface& operator=(const Surface& other);
  // Assignment takes the other's pixels; whoever listens to this surface keeps listening.
  Surface& operator=(Surface&& other) noexcept;

  // A surface can stand for a larger picture: each of its pixels is Scale() x Scale() pixels of
  // the memory (a form on a dense screen). Sizes, places, fills and blits are in its own pixels;
  // rows, views and the memory are the device's.
  int Scale() const { return scale_; }
  void SetScale(int scale) { scale_ = scale > 0 ? scale : 1; }
  int Width() const { return width_ / scale_; }
  int Height() const { return height_ / scale_; }
  int DeviceWidth() const { return width_; }
  int DeviceHeight() const { return height_; }
  // A rectangle of the surface's pixels in the memory's.
  PixelRect ToDevice(const PixelRect& area) const {
    return {area.x * scale_, area.y * scale_, area.width * scale_, area.height * scale_};
  }
  // Rows of the memory (device pixels).
  Pixel* Row(int y) {
    if (storage_.use_count() > 1 && !pinned_) OwnPixels();
    if (content_ && content_->uniform) content_->uniform.reset();  // the caller may write
    return data_ + static_cast<std::ptrdiff_t>(y) * stride_;
  }
  const Pixel* Row(int y) const { return data_ + static_cast<std::ptrdiff_t>(y) * stride_; }
  Pixel At(int x, int y) const { return Row(y)[x * scale_]; }
  // A copy of the pixels, rows top to bottom.
  std::vector<Pixel> Pixels() const;
  platform::PixelView View() const { return {data_, width_, height_, stride_}; }

  // Keeps the content where it still fits; new area is filled. The pixels are the surface's
  // own afterwards.
  void Resize(int width, int height, Pixel fill = 0);
  // Draws into the same pixels as `other` from now on, whatever the sizes were.
  void DrawInto(const Surface& other);
  // The pixels for a port to write into, held for as long as the port keeps them.
  platform::SharedPixels Shared();
  // The pixels for a port to read, held for as long as the port keeps them.
  platform::SharedPixels Held() const { return {storage_, width_, height_, stride_}; }
  // A copy in memory of its own, whatever the pixels were.
  Surface Copy() const;
  bool SharesPixelsWith(const Surface& other) const {
    return data_ != nullptr && data_ == other.data_;
  }
  // Writes land in these pixels however many surfaces hold them: no copy-on-write.
  void Pin() { pinned_ = true; }
  bool Pinned() const { return pinned_; }

  void Fill(const PixelRect& area, Pixel colour) { FillDevice(ToDevice(area), colour); }
  // A fill placed in the memory's pixels (a caret beside text drawn at the device's density).
  void FillDevice(const PixelRect& area, Pixel colour);
  void SetPixel(int x, int y, Pixel colour);

  // Told about every rectangle an operation changed (already clipped).
  void OnDrawn(std::function<void(const PixelRect&)> listener) { drawn_ = std::move(listener); }
  void Touch(const PixelRect& clipped) {
    if (drawn_ && !clipped.Empty()) drawn_(clipped);
  }

  int stretchMode = COLORONCOLOR;

  // For a picture that will not change again: AND and XOR blits of it then touch only the
  // part of their destination where it is not white (AND) or not black (XOR).
  void Seal() { extents_.sealed = true; }
  // That part, worked out on first use; nullopt for a surface that may still change.
  std::optional<PixelRect> ChangingArea(RasterOp op) const;

 private:
  // Never carried over to a copy, which may change.
  struct Extents {
    bool sealed = false;
    mutable std::optional<PixelRect> notWhite, notBlack;
    Extents() = default;
    Extents(const Extents&) {}
    Extents(Extents&&) = default;
    Extents& operator=(const Extents&) { return *this = Extents(); }
    Extents& operator=(Extents&&) = default;
  };

  void OwnPixels();

  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  int scale_ = 1;
  // What every holder of the same pixels knows of them: the one colour they all have, if so,
  // which makes filling them with it again free (a fresh window buffer cleared to black).
  struct Content {
    std::optional<Pixel> uniform;
  };

  std::shared_ptr<Pixel> storage_;
  std::shared_ptr<Content> content_;
  Pixel* data_ = nullptr;
  bool pinned_ = false;  // writes land in these pixels however many hold them
  std::function<void(const PixelRect&)> drawn_;
  Extents extents_;
};

using platform::Bounds;
using platform::Intersect;

void BitBlt(Surface& destination, int x, int y, int width, int height, const Surface& source,
            int sourceX, int sourceY, RasterOp op);

// A negative width or height mirrors the picture about that axis, as the source is read
// backwards into the destination rectangle; sizes that differ scale by nearest neighbour.
void StretchBlt(Surface& destination, int x, int y, int width, int height, const Surface& source,
                int sourceX, int sourceY, int sourceWidth, int sourceHeight, RasterOp op);

void SetStretchBltMode(Surface& destination, int mode);

// The one-pixel outline of a rectangle, in one colour; only pixels inside `clip` change.
void OutlineRect(Surface& target, const PixelRect& area, Pixel colour, const PixelRect& clip);

// Every point of the line from (x1, y1) to (x2, y2), the end included when asked, in order.
template <typename Plot>
void ForEachLinePoint(int x1, int y1, int x2, int y2, bool includeEnd, Plot&& plot) {
  const int dx = x2 > x1 ? x2 - x1 : x1 - x2;
  const int dy = -(y2 > y1 ? y2 - y1 : y1 - y2);
  const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    const bool end = x1 == x2 && y1 == y2;
    if (end && !includeEnd) return;
    plot(x1, y1);
    if (end) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y1 += stepY;
    }
  }
}

}  // namespace kel::forms
