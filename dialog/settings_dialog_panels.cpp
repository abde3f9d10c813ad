#include "dialog/settings_dialog_panels.h"

#include <cmath>

#include "classic_rules/guarded.h"
#include "classic_rules/numbers.h"
#include "dialog/settings_dialog.h"
#include "dialog/settings_dialog_layout.h"
#include "forms/classic_look.h"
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
  if (strip.width <= 0 || strip.height <= 0) return positions;
  int x = 0;
  int y = 0;
  for (;;) {
    positions.push_back({x, y});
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
      classic_rules::RoundHalfEven(std::abs(std::sin(row / d)) * kGradientBrightest));
  return v | (v << 8) | ((v + kBlueLift) << 16);
}

void SettingsDialog::TilePanel(forms::PictureBox& panel) {
  if (!PanelTexture) throw classic_rules::Failure("Invalid picture");
  const platform::PixelSize strip{PanelTexture->Width(), PanelTexture->Height()};
  for (const platform::PixelPoint& at : TilePositions(strip, {panel.Width(), panel.Height()})) {
    // Drawing into the panel's image may first have to make its own copy of the pixels.
    classic_rules::ResumeNext([&] {
      forms::BitBlt(panel.hDC(), at.x, at.y, strip.width, strip.height, *PanelTexture, 0, 0,
                    forms::RasterOp::SrcCopy);
    });
  }
}

void SettingsDialog::OnResize() {
  PaintGradient();
}

// The gradient covers ClientPanel's inner drawing area, inside its two-pixel sunken border. Its
// rows run from 0 to the area's height; the last lies below the area and is clipped away.
void SettingsDialog::PaintGradient() {
  const int innerWidth = ClientPanel.Width() - 2 * kClientPanelBorder;
  const int innerHeight = ClientPanel.Height() - 2 * kClientPanelBorder;
  for (int row = 0; row < innerHeight; ++row) {
    // A row's colour must name one; the image may need its own pixels first.
    classic_rules::ResumeNext([&] {
      ClientPanel.Line(kClientPanelBorder, kClientPanelBorder + row,
                       kClientPanelBorder + innerWidth, kClientPanelBorder + row,
                       GradientRowColour(row, innerHeight));
    });
  }
  // The port may lack the border's system colours.
  classic_rules::ResumeNext([&] {
    forms::DrawSunkenBorder(App(), ClientPanel.hDC(),
                            {0, 0, ClientPanel.Width(), ClientPanel.Height()},
                            {0, 0, ClientPanel.Width(), ClientPanel.Height()});
  });
}

}  // namespace kel::dialog
