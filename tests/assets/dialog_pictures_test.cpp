// The settings dialog's embedded pictures, decoded as the program decodes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "forms/picture.h"

namespace kel::forms {
namespace {

// Records a non-fatal failure naming the asset but still returns the empty picture. Each caller
// follows with ASSERT_TRUE so the test stops before dereferencing it.
Picture Load(const std::string& name) {
  Picture picture = LoadAssetPicture(name);
  EXPECT_TRUE(picture) << name << " is not embedded";
  return picture;
}

// Colours outermost first: top rows 0-3 at x = 10, bottom rows 24-21 at x = 10, left columns
// 0-3 at y = 12, right columns 63-60 at y = 12.
struct SkinBand {
  const char* asset;
  std::array<Pixel, 4> top, bottom, left, right;
};

// There is one SkinBandTest instance per entry. The highlight and highlight-select rows are the
// same; HoverLooksTheSameWithAndWithoutFocus checks this at the level of every pixel.
const SkinBand kSkinBands[] = {
    {"button/normal.png",
     {0xE0DCC9, 0x003C74, 0xF3F3EE, 0xF3F3EE},
     {0xF8F7F0, 0x003C74, 0xD6D0C5, 0xE2DFD6},
     {0xE2DECB, 0x003C74, 0xF4F4F0, 0xF4F4F0},
     {0xF0EEE0, 0x003C74, 0xE8E5DF, 0xEEEDE7}},
    {"button/highlight.png",
     {0xE0DCC9, 0x003C74, 0xFFF0CF, 0xFDD889},
     {0xF8F7F0, 0x003C74, 0xE59700, 0xF8B230},
     {0xE2DECB, 0x003C74, 0xFCCA69, 0xFBCA6A},
     {0xF0EEE0, 0x003C74, 0xFCCA69, 0xFBCA6A}},
    {"button/highlight-select.png",
     {0xE0DCC9, 0x003C74, 0xFFF0CF, 0xFDD889},
     {0xF8F7F0, 0x003C74, 0xE59700, 0xF8B230},
     {0xE2DECB, 0x003C74, 0xFCCA69, 0xFBCA6A},
     {0xF0EEE0, 0x003C74, 0xFCCA69, 0xFBCA6A}},
    {"button/pressed.png",
     {0xECE9D8, 0xE0DCC9, 0x003C74, 0xD1CCC1},
     {0xECE9D8, 0xF8F7F0, 0x003C74, 0xF2F1EE},
     {0xECE9D8, 0xE2DECB, 0x003C74, 0xD7D4CB},
     {0xECE9D8, 0xF0EEE0, 0x003C74, 0xE4E3DC}},
    {"button/disable.png",
     {0xECE9D8, 0xC9C7BA, 0xF5F4EA, 0xF5F4EA},
     {0xECE9D8, 0xC9C7BA, 0xF5F4EA, 0xF5F4EA},
     {0xECE9D8, 0xC9C7BA, 0xF5F4EA, 0xF5F4EA},
     {0xECE9D8, 0xC9C7BA, 0xF5F4EA, 0xF5F4EA}},
    {"button/selected.png",
     {0xE0DCC9, 0x003C74, 0xCEE7FF, 0xCEE7FF},
     {0xF8F7F0, 0x003C74, 0x6982EE, 0x6982EE},
     {0xE2DECB, 0x003C74, 0xA9C5EF, 0xA8C6F0},
     {0xF0EEE0, 0x003C74, 0xA9C5EF, 0xA9C5EF}},
};

// These skins' columns 2, 3, 60 and 61 change down the side edge instead of holding one colour.
// EdgesAreTheSameAllAlongTheirLength skips those columns for these assets, and SideRimsRunSteadily
// checks them instead.
struct RimRun {
  const char* asset;
  Pixel top, bottom;  // at rows 4 and 20, the ends of the stretched side edges
};

const RimRun kRimRuns[] = {
    {"button/highlight.png", 0xFEDF9A, 0xF9B435},
    {"button/highlight-select.png", 0xFEDF9A, 0xF9B435},
    {"button/selected.png", 0xB7D0F4, 0x8BADE4},
};

class SkinBandTest : public testing::TestWithParam<SkinBand> {};

TEST_P(SkinBandTest, IsA64By25FaceWithTheBandColoursAtTheNamedPixels) {
  const SkinBand& band = GetParam();
  const Picture skin = Load(band.asset);
  ASSERT_TRUE(skin);
  ASSERT_EQ(skin->Width(), 64);
  ASSERT_EQ(skin->Height(), 25);
  // Index i is the distance from each edge. For example, i = 2 reads (10,2), (10,22), (2,12) and
  // (61,12).
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(skin->At(10, i), band.top[i]) << "top row " << i;
    EXPECT_EQ(skin->At(10, 24 - i), band.bottom[i]) << "bottom row " << 24 - i;
    EXPECT_EQ(skin->At(i, 12), band.left[i]) << "left column " << i;
    EXPECT_EQ(skin->At(63 - i, 12), band.right[i]) << "right column " << 63 - i;
  }
}

// The edges are stretched to any size, so they must not change along their length, except
// for the side rims that run from one colour to another.
TEST_P(SkinBandTest, EdgesAreTheSameAllAlongTheirLength) {
  const Picture skin = Load(GetParam().asset);
  ASSERT_TRUE(skin);
  // Only the stretched middle, columns 4 to 59, is compared with column 10; the 4-pixel corners
  // may differ.
  for (int y : {0, 1, 2, 3, 21, 22, 23, 24}) {
    for (int x = 4; x < 60; ++x) ASSERT_EQ(skin->At(x, y), skin->At(10, y)) << x << "," << y;
  }
  // Matches by the text of the asset name, so the two tables need not share string pointers.
  const bool rimsRun = std::ranges::any_of(
      kRimRuns, [&](const RimRun& run) { return std::string(run.asset) == GetParam().asset; });
  for (int x : {0, 1, 2, 3, 60, 61, 62, 63}) {
    // For rim assets this leaves only the outer columns 0, 1, 62 and 63 to be checked against row
    // 12.
    if (rimsRun && x >= 2 && x <= 61) continue;
    for (int y = 4; y < 21; ++y) ASSERT_EQ(skin->At(x, y), skin->At(x, 12)) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(ButtonSkins, SkinBandTest, testing::ValuesIn(kSkinBands),
                         [](const testing::TestParamInfo<SkinBand>& param) {
                           // sizeof the literal counts its terminating NUL, so subtracting 1 skips
                           // exactly the "button/" prefix. "button/highlight-select.png" then
                           // becomes "highlight-select" after the cut at the dot and
                           // "highlightselect" after the dash is erased. Test names may hold only
                           // letters, digits and underscores.
                           std::string name = param.param.asset + sizeof "button/" - 1;
                           name.resize(name.find('.'));
                           std::erase(name, '-');
                           return name;
                         });

// Shifts 16, 8 and 0 pick the three 8-bit channels from high to low.
int Channel(Pixel p, int shift) {
  return static_cast<int>((p >> shift) & 0xFF);
}

TEST(ButtonSkins, SideRimsRunSteadilyFromTheirTopColourToTheirBottomColour) {
  for (const RimRun& run : kRimRuns) {
    const Picture skin = Load(run.asset);
    ASSERT_TRUE(skin);
    for (int x : {2, 3, 60, 61}) {
      SCOPED_TRACE(std::string(run.asset) + " column " + std::to_string(x));
      EXPECT_EQ(skin->At(x, 4), run.top);
      EXPECT_EQ(skin->At(x, 20), run.bottom);
      for (int shift : {16, 8, 0}) {
        // The sign of the change from the top end to the bottom end. A channel whose two ends
        // match gives 0 and accepts any step.
        const int direction = Channel(run.bottom, shift) - Channel(run.top, shift);
        for (int y = 4; y < 20; ++y) {
          const int step = Channel(skin->At(x, y + 1), shift) - Channel(skin->At(x, y), shift);
          // A step against the overall direction makes the product negative. For example, a drop
          // of 1 in a channel that rises overall gives -1 times a positive direction.
          EXPECT_GE(step * direction, 0) << "row " << y << " goes back";
        }
      }
    }
  }
}

TEST(ButtonSkins, HoverLooksTheSameWithAndWithoutFocus) {
  const Picture highLight = Load("button/highlight.png");
  const Picture highLightSelect = Load("button/highlight-select.png");
  ASSERT_TRUE(highLight && highLightSelect);
  // Compares the whole pixel buffers, not just sampled points.
  EXPECT_EQ(highLight->Pixels(), highLightSelect->Pixels());
}

TEST(DialogPictures, TheStripAndTheOptionMarksHaveTheirSizes) {
  const struct {
    const char* asset;
    int width, height;
  } sizes[] = {{"dialog/brushed-strip.png", 1030, 23},
               {"dialog/option-unselected.png", 13, 13},
               {"dialog/option-selected.png", 13, 13}};
  for (const auto& size : sizes) {
    const Picture picture = Load(size.asset);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), size.width) << size.asset;
    EXPECT_EQ(picture->Height(), size.height) << size.asset;
  }
}

TEST(DialogPictures, OnlyTheSelectedOptionMarkHasARedOrangeDot) {
  const Picture unselected = Load("dialog/option-unselected.png");
  const Picture selected = Load("dialog/option-selected.png");
  ASSERT_TRUE(unselected && selected);
  // (6, 6) is the centre pixel of the 13 by 13 marks. The empty mark must be light in its high and
  // low channels. The dot's high channel must be strong and exceed the middle channel by 0x40, and
  // the middle channel must stay above the low one.
  const Pixel empty = unselected->At(6, 6), dot = selected->At(6, 6);
  EXPECT_GT(Channel(empty, 16), 0xE0);
  EXPECT_GT(Channel(empty, 0), 0xE0);
  EXPECT_GT(Channel(dot, 16), 0xC0);
  EXPECT_GT(Channel(dot, 16), Channel(dot, 8) + 0x40);
  EXPECT_GT(Channel(dot, 8), Channel(dot, 0));
}

}  // namespace
}  // namespace kel::forms
