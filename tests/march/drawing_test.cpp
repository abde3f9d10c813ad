/*
 * Tests what one march step draws. SetUp loads the display form and keeps only the leader walking.
 * DrawLeader then places that leader one step behind the chosen point, runs a single OnMarchTick
 * so the leader moves onto it, and copies out the display under the picture. The tests compare
 * that copy against the sprite masters, against mirrored and half-turned copies, and against the
 * background the step left behind.
 */
#include "forms/runtime.h"
#include "march_screen_fixture.h"

namespace kel::march {
namespace {

class DrawingTest : public MarchScreenTest {
 protected:
  void SetUp() override {
    Load();
    ASSERT_TRUE(form->Sprites.Complete()) << "the walk cycle is embedded in the program";
    // With LastMarcher at 0 the tick moves and draws the leader alone, so no follower's picture
    // can land in the copied area.
    form->LastMarcher = 0;
  }

  // Draws the leader alone with its next element at (x, y) after its move, and returns the
  // rectangle of the display under the picture.
  forms::Surface DrawLeader(MarchDirection direction, int x, int y, std::int16_t frame) {
    // The frame is set one below the element wanted because the tick advances it before drawing.
    // For example, element 1 is reached from frame 0.
    form->Marchers[0].Frame = static_cast<std::int16_t>(frame - 1);
    // The leader starts one 8-pixel step against its direction, so the move lands it on (x, y).
    // For example, rightward at 300 starts it at 292.
    const int back = direction == MarchDirection::Rightward  ? -8
                     : direction == MarchDirection::Leftward ? 8
                                                             : 0;
    const int up = direction == MarchDirection::Downward ? -8
                   : direction == MarchDirection::Upward ? 8
                                                         : 0;
    Place(0, static_cast<std::int16_t>(x + back), static_cast<std::int16_t>(y + up), direction);
    form->OnMarchTick();
    // Directions up to Leftward are horizontal and drawn upright, 151 by 200; vertical ones are
    // drawn lying, 200 by 151.
    const bool upright = direction <= MarchDirection::Leftward;
    forms::Surface area(upright ? 151 : 200, upright ? 200 : 151);
    // Copying the area keeps the result fixed while later ticks redraw the display.
    BitBlt(area, 0, 0, area.Width(), area.Height(), form->Display.Image(), x, y,
           forms::RasterOp::SrcCopy);
    return area;
  }
};

// For every background and element, each non-zero master pixel must show as it is and each zero
// one as the background.
TEST_F(DrawingTest, OverAnyBackgroundTheSkeletonShowsItsOwnColoursAndNothingElseChanges) {
  for (std::int32_t colour : {0x000000, 0xFFFFFF, 0x3366CC, 0x00FF00}) {
    settings.BackColor = colour;
    form->Display.SetBackColor(colour);
    // The settings colour is turned into the pixel value the display actually holds, so the
    // comparison uses the same form.
    const platform::Pixel background = runtime->ColourOf(colour);
    for (const std::int16_t frame : {std::int16_t{1}, std::int16_t{12}, std::int16_t{25}}) {
      const forms::Surface drawn = DrawLeader(MarchDirection::Rightward, 300, 200, frame);
      const forms::Surface& master = *form->Sprites.Master[frame];
      int skeleton = 0;
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 151; ++x) {
          const platform::Pixel bone = master.At(x, y);
          skeleton += bone != 0;
          ASSERT_EQ(drawn.At(x, y), bone != 0 ? bone : background)
              << "at " << x << "," << y << " element " << frame << " over " << colour;
        }
      // A master with almost no bones would pass the pixel check trivially, so the element must
      // show more than 1000 of them.
      EXPECT_GT(skeleton, 1000) << "element " << frame << " shows a skeleton";
    }
  }
}

// Column x of the leftward picture must equal column 150 - x of the rightward one, row for row.
TEST_F(DrawingTest, ALeftwardSkeletonIsTheMirrorImageOfARightwardOne) {
  const forms::Surface right = DrawLeader(MarchDirection::Rightward, 300, 200, 7);
  const forms::Surface left = DrawLeader(MarchDirection::Leftward, 300, 200, 7);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 151; ++x) ASSERT_EQ(left.At(x, y), right.At(150 - x, y));
}

// Both axes are reversed: (x, y) of the upward picture equals (199 - x, 150 - y) of the downward
// one.
TEST_F(DrawingTest, AnUpwardSkeletonIsTheHalfTurnOfADownwardOne) {
  const forms::Surface down = DrawLeader(MarchDirection::Downward, 300, 200, 7);
  const forms::Surface up = DrawLeader(MarchDirection::Upward, 300, 200, 7);
  for (int y = 0; y < 151; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(up.At(x, y), down.At(199 - x, 150 - y));
}

// After the second tick the leader stands at 308, so columns 300 to 307 over its 200 rows must be
// background.
TEST_F(DrawingTest, EachStepRestoresWhereTheSkeletonsWere) {
  DrawLeader(MarchDirection::Rightward, 300, 200, 3);
  form->OnMarchTick();  // moved 8 pixels on; the old place is background again where uncovered
  const platform::Pixel background = runtime->ColourOf(settings.BackColor);
  for (int y = 200; y < 400; ++y)
    for (int x = 300; x < 308; ++x) ASSERT_EQ(form->Display.Image().At(x, y), background);
}

}  // namespace
}  // namespace kel::march
