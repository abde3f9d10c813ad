/*
 * Paints the dialog's panels: TilePanel blits the brushed strip at each position TilePositions
 * yields, and PaintGradient draws Pic_C's rows in GradientRowColour's colours, then its sunken
 * border. Each blit and each row is guarded alone, so a refused one is skipped.
 */
#include "dialog/panel_painting.h"

#include <cmath>

#include "dialog/layout.h"
#include "dialog/vostrel_p.h"
#include "forms/classic_look.h"
#include "forms/guarded.h"
#include "forms/numbers.h"
#include "forms/runtime.h"

namespace kel::dialog {

namespace {

// Not pi: the gradient's period is what it has always been.
constexpr double kGradientDivisor = 3.142;
constexpr double kGradientBrightest = 220.0;
constexpr int kBlueLift = 30;

}  // namespace

std::vector<platform::PixelPoint> TilePositions(platform::PixelSize strip,
                                                platform::PixelSize panel) {
  std::vector<platform::PixelPoint> positions;
  // An empty strip yields no positions; otherwise the steps could never pass the panel's edge.
  if (strip.width <= 0 || strip.height <= 0) return positions;
  int x = 0;
  int y = 0;
  for (;;) {
    positions.push_back({x, y});
    // Columns run top to bottom until a tile starts past each edge: a 10×10 strip on a 25×25 panel
    // gives x and y of 0, 10, 20 and 30, sixteen positions.
    if (y > panel.height) {
      if (x > panel.width) break;
      x += strip.width;
      y = 0;
    } else {
      y += strip.height;
    }
  }
  return positions;
}

std::int32_t GradientRowColour(int row, int areaHeight) {
  const double d = areaHeight / kGradientDivisor;
  const auto v = static_cast<std::int32_t>(
      forms::RoundHalfEven(std::abs(std::sin(row / d)) * kGradientBrightest));
  // Height 100, row 50: d ≈ 31.83, sine ≈ 1, v = 220, so the low two bytes are 220 and the third
  // 250.
  return v | (v << 8) | ((v + kBlueLift) << 16);
}

void Vostrel_P::TilePanel(forms::PictureBox& panel) {
  // A missing strip throws, unlike a refused blit, which is only skipped.
  if (!Pic_Mbl) throw forms::Failure("Invalid picture");
  const platform::PixelSize strip{Pic_Mbl->Width(), Pic_Mbl->Height()};
  for (const platform::PixelPoint& at : TilePositions(strip, {panel.Width(), panel.Height()})) {
    forms::ResumeNext([&] {
      forms::BitBlt(panel.hDC(), at.x, at.y, strip.width, strip.height, *Pic_Mbl, 0, 0,
                    forms::RasterOp::SrcCopy);
    });
  }
}

void Vostrel_P::Form_Resize() {
  forms::ResumeNext([&] { PaintGradient(); });
}

// The gradient covers Pic_C's inner drawing area, inside its two-pixel sunken border. Its rows
// run from 0 to the area's height; the last lies below the area and is clipped away.
void Vostrel_P::PaintGradient() {
  const int innerWidth = Pic_C.Width() - 2 * kPicCBorder;
  const int innerHeight = Pic_C.Height() - 2 * kPicCBorder;
  for (int row = 0; row < innerHeight; ++row) {
    forms::ResumeNext([&] {
      Pic_C.Line(kPicCBorder, kPicCBorder + row, kPicCBorder + innerWidth, kPicCBorder + row,
                 GradientRowColour(row, innerHeight));
    });
  }
  forms::ResumeNext([&] {
    forms::DrawSunkenBorder(App(), Pic_C.hDC(), {0, 0, Pic_C.Width(), Pic_C.Height()},
                            {0, 0, Pic_C.Width(), Pic_C.Height()});
  });
}

}  // namespace kel::dialog
