// Outputs lie in the march's picture at their logical places, in device pixels.
#include "platform/wayland/layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace kel::platform::wayland {
namespace {

TEST(Layout, OutputsKeepTheirLogicalPlacesInDevicePixels) {
  // Two 1080p outputs side by side at scale 1, and a 4K one at scale 2 to their right.
  const OutputGeometry left{{0, 0, 1920, 1080}, {1920, 1080}};
  const OutputGeometry middle{{1920, 0, 1920, 1080}, {1920, 1080}};
  const OutputGeometry scaled{{0, 0, 1920, 1080}, {3840, 2160}};
  EXPECT_EQ(DeviceRect(left), (PixelRect{0, 0, 1920, 1080}));
  EXPECT_EQ(DeviceRect(middle), (PixelRect{1920, 0, 1920, 1080}));
  EXPECT_EQ(DeviceRect(scaled), (PixelRect{0, 0, 3840, 2160}));
  // A fractional scale (1.5): 1280 logical pixels wide, 1920 device pixels.
  EXPECT_EQ(DeviceRect({{1280, 0, 1280, 720}, {1920, 1080}}), (PixelRect{1920, 0, 1920, 1080}));
}

TEST(Layout, TheMarchCoversTheBoundingBoxOfEveryOutput) {
  const std::vector<PixelRect> outputs{{0, 0, 1920, 1080}, {-1280, 200, 1280, 1024}, {}};
  EXPECT_EQ(BoundingBox(outputs), (PixelRect{-1280, 0, 3200, 1224}));
  EXPECT_EQ(BoundingBox(std::vector<PixelRect>{}), std::nullopt);
}

TEST(Layout, AQuarterTurnSwapsTheModesSides) {
  for (int transform = 0; transform < 8; ++transform) {
    const bool turned = transform % 2 == 1;
    const PixelSize expected = turned ? PixelSize{1080, 1920} : PixelSize{1920, 1080};
    EXPECT_EQ(TurnedSize({1920, 1080}, transform), expected) << "transform " << transform;
  }
}

}  // namespace
}  // namespace kel::platform::wayland
