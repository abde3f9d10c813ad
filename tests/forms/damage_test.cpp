#include "platform/damage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace kel::platform {
namespace {

struct MergeCase {
  const char* name;
  std::vector<PixelRect> damaged;
  std::vector<PixelRect> expected;
};

class MergeDamageTest : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeDamageTest, MergesOverlapsAndKeepsApartWhatIsApart) {
  EXPECT_EQ(MergeDamage(GetParam().damaged), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MergeDamageTest,
    testing::Values(
        MergeCase{"nothing", {}, {}},
        MergeCase{"empty rectangles vanish", {{5, 5, 0, 10}, {1, 1, 3, -2}}, {}},
        MergeCase{"one stays as it is", {{3, 4, 10, 20}}, {{3, 4, 10, 20}}},
        // A skeleton that moved 8 pixels: old and new place become one rectangle.
        MergeCase{
            "a moved sprite", {{100, 50, 151, 200}, {108, 50, 151, 200}}, {{100, 50, 159, 200}}},
        MergeCase{"the same rectangle twice", {{0, 0, 10, 10}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
        // Two small ones in opposite corners would make a huge box: they stay apart.
        MergeCase{"far apart",
                  {{0, 0, 10, 10}, {500, 400, 10, 10}},
                  {{0, 0, 10, 10}, {500, 400, 10, 10}}},
        MergeCase{"touching edges", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},
        // A column of four marchers 75 pixels apart, each moved: one strip.
        MergeCase{"a marching column",
                  {{-151, 80, 151, 200},
                   {-143, 80, 151, 200},
                   {-226, 80, 151, 200},
                   {-218, 80, 151, 200},
                   {-301, 80, 151, 200},
                   {-293, 80, 151, 200},
                   {-376, 80, 151, 200},
                   {-368, 80, 151, 200}},
                  {{-376, 80, 384, 200}}},
        // A merge can make a box that then overlaps a third rectangle.
        MergeCase{"merges that enable merges",
                  {{0, 0, 10, 10}, {40, 0, 10, 10}, {5, 0, 40, 10}},
                  {{0, 0, 50, 10}}}),
    [](const testing::TestParamInfo<MergeCase>& param) {
      std::string name = param.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(MergeDamageTest, NeverSendsMorePixelsThanTheRectanglesCover) {
  // Scattered rectangles of a busy step: the merged ones cover each of them and add up to
  // no more than the given ones do.
  std::vector<PixelRect> damaged;
  for (int i = 0; i < 12; ++i) damaged.push_back({(i * 97) % 700, (i * 53) % 400, 60 + i, 40});
  const std::vector<PixelRect> merged = MergeDamage(damaged);
  auto area = [](const PixelRect& r) { return std::int64_t{r.width} * r.height; };
  std::int64_t given = 0;
  std::int64_t sent = 0;
  for (const PixelRect& r : damaged) given += area(r);
  for (const PixelRect& r : merged) sent += area(r);
  EXPECT_LE(sent, given);
  for (const PixelRect& r : damaged) {
    bool covered = false;
    for (const PixelRect& m : merged) {
      covered = covered || (m.x <= r.x && m.y <= r.y && r.x + r.width <= m.x + m.width &&
                            r.y + r.height <= m.y + m.height);
    }
    EXPECT_TRUE(covered) << r.x << "," << r.y;
  }
}

}  // namespace
}  // namespace kel::platform
