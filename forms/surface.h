// A 32-bit pixel surface with the raster operations the program draws with. Every operation
// clips to the surface and reports the rectangle it touched, so owners can track damage.
#pragma once

#include <cstdint>
#include <functional>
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

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, Pixel fill = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Pixel* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  Pixel At(int x, int y) const { return Row(y)[x]; }
  const std::vector<Pixel>& Pixels() const { return pixels_; }
  platform::PixelView View() const { return {pixels_.data(), width_, height_, width_}; }

  // Keeps the content where it still fits; new area is filled.
  void Resize(int width, int height, Pixel fill = 0);

  void Fill(const PixelRect& area, Pixel colour);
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

  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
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
