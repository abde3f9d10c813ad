/*
 * Checks ZoomFrames, which gives the rectangles of a zoom animation from one rectangle to another.
 * Frame i of count lies i/count of the way along, so the start itself is never a frame and the
 * last frame is the end. A count of zero or less gives no frames. The cases run as a parameterised
 * suite named by their descriptions.
 */
#include "platform/zoom_frames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace kel::platform {
namespace {

struct ZoomCase {
  const char* name;
  PixelRect from;
  PixelRect to;
  int count;
  std::vector<PixelRect> expected;
};

class ZoomFramesTest : public testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomFramesTest, MovesEveryEdgeInAStraightLine) {
  EXPECT_EQ(ZoomFrames(GetParam().from, GetParam().to, GetParam().count), GetParam().expected);
}

// The third and fourth fields act as sizes taken between rounded edges. In the thirds case, frame
// one has left 3.33 → 3 and right 6.67 → 7, so width 4; frame two has 6.67 → 7 and 13.33 → 13, so
// width 6. In the twelve-frame case, frame one has left 1279 − 869/12 ≈ 1206.58 → 1207 and right
// 1279 − 410/12 ≈ 1244.83 → 1245, so width 38.
INSTANTIATE_TEST_SUITE_P(
    Zooms, ZoomFramesTest,
    testing::Values(
        ZoomCase{"no frames asked", {0, 0, 0, 0}, {0, 0, 100, 100}, 0, {}},
        ZoomCase{"a negative count draws nothing", {0, 0, 0, 0}, {0, 0, 100, 100}, -3, {}},
        ZoomCase{
            "one frame is the end itself", {5, 5, 0, 0}, {10, 20, 30, 40}, 1, {{10, 20, 30, 40}}},
        // The dialog opening from the pointer: the start point itself is never drawn.
        ZoomCase{"from a point to a window",
                 {100, 100, 0, 0},
                 {0, 0, 400, 200},
                 4,
                 {{75, 75, 100, 50}, {50, 50, 200, 100}, {25, 25, 300, 150}, {0, 0, 400, 200}}},
        ZoomCase{"back to the point",
                 {0, 0, 400, 200},
                 {100, 100, 0, 0},
                 4,
                 {{25, 25, 300, 150}, {50, 50, 200, 100}, {75, 75, 100, 50}, {100, 100, 0, 0}}},
        // Thirds of 10 are 3.33 and 6.67: each edge is rounded on its own.
        ZoomCase{"edges rounded to the nearest pixel",
                 {0, 0, 0, 0},
                 {10, 10, 10, 10},
                 3,
                 {{3, 3, 4, 4}, {7, 7, 6, 6}, {10, 10, 10, 10}}},
        ZoomCase{"negative places on a monitor left of the first",
                 {-200, 0, 0, 0},
                 {200, 0, 0, 0},
                 2,
                 {{0, 0, 0, 0}, {200, 0, 0, 0}}},
        ZoomCase{"twelve frames end on the window",
                 {1279, 1023, 0, 0},
                 {410, 238, 459, 310},
                 12,
                 {{1207, 958, 38, 25},
                  {1134, 892, 77, 52},
                  {1062, 827, 115, 77},
                  {989, 761, 153, 104},
                  {917, 696, 191, 129},
                  {845, 631, 229, 155},
                  {772, 565, 268, 181},
                  {700, 500, 306, 206},
                  {627, 434, 345, 233},
                  {555, 369, 382, 258},
                  {482, 303, 421, 285},
                  {410, 238, 459, 310}}}),
    [](const testing::TestParamInfo<ZoomCase>& param) {
      // Every character that is not a letter or digit becomes an underscore so that gtest accepts
      // the description as a test name.
      std::string name = param.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace kel::platform
