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

}  // namespace kel::forms
