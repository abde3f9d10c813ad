/*
 * Checks the sprite sheets that LoadSpriteFrames builds. For elements 1 to kSpriteElements, each
 * mask must be pure black and white, must match its master pixel for pixel, and must have a lying
 * version that is the upright one turned. A second test checks that element 25 repeats element
 * 24's pixels.
 */
#include "march/sprites.h"

#include <gtest/gtest.h>

namespace kel::march {
namespace {

TEST(Sprites, EveryElementIsAnExactMaskAndMasterPairOfTheRightSize) {
  const SpriteFrames frames = LoadSpriteFrames();
  ASSERT_TRUE(frames.Complete());
  // Elements are numbered from 1, so index 0 is never checked.
  for (int k = 1; k <= kSpriteElements; ++k) {
    const forms::Surface& mask = *frames.Mask[k];
    const forms::Surface& master = *frames.Master[k];
    ASSERT_EQ(mask.Width(), 151);
    ASSERT_EQ(mask.Height(), 200);
    ASSERT_EQ(master.Width(), 151);
    ASSERT_EQ(master.Height(), 200);
    // The lying mask swaps the sides, giving 200 wide by 151 high.
    ASSERT_EQ(frames.Mask_y[k]->Width(), 200);
    ASSERT_EQ(frames.Mask_y[k]->Height(), 151);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 151; ++x) {
        // White around the skeleton where the master is black; black under every bone.
        const platform::Pixel m = mask.At(x, y);
        ASSERT_TRUE(m == 0 || m == 0xFFFFFF) << "element " << k;
        // The mask is black exactly where the master has a non-zero pixel, and white everywhere
        // else.
        ASSERT_EQ(m == 0, master.At(x, y) != 0) << "element " << k << " at " << x << "," << y;
        // Lying = upright turned a quarter turn clockwise.
        ASSERT_EQ(frames.Master_y[k]->At(199 - y, x), master.At(x, y));
      }
  }
}

TEST(Sprites, TheLastPhaseIsShownTwice) {
  const SpriteFrames frames = LoadSpriteFrames();
  ASSERT_TRUE(frames.Complete());
  // Equal Pixels shows that element 25 repeats element 24, while 24 against 23 shows that they are
  // not all the same.
  EXPECT_EQ(frames.Master[25]->Pixels(), frames.Master[24]->Pixels());
  EXPECT_EQ(frames.Mask_y[25]->Pixels(), frames.Mask_y[24]->Pixels());
  EXPECT_NE(frames.Master[24]->Pixels(), frames.Master[23]->Pixels());
}

}  // namespace
}  // namespace kel::march
