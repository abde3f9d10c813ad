// The button's face, pixel by pixel: the skin's band around the gradient at the skins' own size,
// stretched edges on larger faces, the shade's order, and the caption's place.
#include <functional>
#include <set>
#include <vector>

#include "command_fixture.h"

namespace kel::controls {
namespace {

constexpr Pixel kWhite = 0xFFFFFF, kLavender = 0xC6C5D7;

int Channel(Pixel pixel, int shift) {
  return static_cast<int>((pixel >> shift) & 0xFF);
}

// Whether a row of the gradient is the colour a linear fade from `top` (row 0) to `bottom` (row
// `last`) has at `row`, give or take the rounding of one step.
bool ShadeAt(Pixel shown, int row, int last, Pixel top, Pixel bottom) {
  for (int shift : {16, 8, 0}) {
    const double expected =
        Channel(top, shift) + (Channel(bottom, shift) - Channel(top, shift)) * row / double(last);
    if (std::abs(Channel(shown, shift) - expected) > 1.0) return false;
  }
  return true;
}

// Whether `count` strips of the face (columns or rows) are the `sourceCount` strips of the skin
// stretched: in order, each skin strip shown one or more times, none left out.
bool Stretched(int count, int sourceCount, const std::function<bool(int, int)>& same) {
  std::set<int> possible{0};
  if (!same(0, 0)) return false;
  for (int i = 1; i < count; ++i) {
    std::set<int> next;
    for (int s : possible) {
      for (int t : {s, s + 1}) {
        if (t < sourceCount && same(i, t)) next.insert(t);
      }
    }
    if (next.empty()) return false;
    possible = std::move(next);
  }
  return possible.contains(sourceCount - 1);
}

class CommandFaceTest : public CommandTest {
 protected:
  // Paints a skin with the button in a state, as the rules would.
  void Paint(Skin skin, ButtonState state) {
    Ready();
    switch (state) {
      case ButtonState::HighLight:
        PointAt(30, 2);
        break;
      case ButtonState::Selected:
        button.SetFocus();
        break;
      default:
        break;
    }
    ASSERT_EQ(button.State(), state);
    button.DrawFace(skin);
  }
  bool BandIsTheSkins(const Picture& skin, int width, int height) {
    const auto same = [&](int x, int y, int sx, int sy) { return Face(x, y) == skin->At(sx, sy); };
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool band = x < 4 || y < 4 || x >= width - 4 || y >= height - 4;
        const int sx = x < 4 ? x : x >= width - 4 ? x - width + 64 : x;
        const int sy = y < 4 ? y : y >= height - 4 ? y - height + 25 : y;
        if (band && !same(x, y, sx, sy)) return false;
      }
    }
    return true;
  }
  // The caption's ink: the first and last columns on a row where the window shows something
  // other than the face's own pixels.
  std::pair<int, int> InkColumns(int row) {
    int first = -1, last = -1;
    for (int x = 0; x < button.Width(); ++x) {
      if (At(button.Left() + x, button.Top() + row) != Face(x, row)) {
        if (first < 0) first = x;
        last = x;
      }
    }
    return {first, last};
  }
};

struct SkinCase {
  Skin skin;
  ButtonState state;
  bool reversed;
};

void PrintTo(const SkinCase& c, std::ostream* out) {
  *out << "skin " << static_cast<int>(c.skin) << " in state " << static_cast<int>(c.state);
}

class CommandSkins : public CommandFaceTest, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(CommandSkins, AtTheSkinsOwnSizeShowsItsBandExactlyAndTheShadeInTheMiddle) {
  Open();
  const SkinCase& c = GetParam();
  Paint(c.skin, c.state);
  const Picture skin = SkinFile(c.skin);
  ASSERT_TRUE(skin);
  EXPECT_TRUE(BandIsTheSkins(skin, 64, 25));
  EXPECT_EQ(button.ShadeReversed(), c.reversed);
  const Pixel top = c.reversed ? kLavender : kWhite;
  const Pixel bottom = c.reversed ? kWhite : kLavender;
  // The fade runs over every row but the last, as the fill leaves out its far edge.
  for (int y = 4; y < 21; ++y) {
    for (int x = 4; x < 60; ++x) {
      ASSERT_TRUE(ShadeAt(Face(x, y), y, 23, top, bottom)) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Skins, CommandSkins,
                         ::testing::Values(SkinCase{Skin::Normal, ButtonState::Normal, false},
                                           SkinCase{Skin::HighLight, ButtonState::HighLight, true},
                                           SkinCase{Skin::HighLightSelect, ButtonState::HighLight,
                                                    true},
                                           SkinCase{Skin::Pressed, ButtonState::Normal, false},
                                           SkinCase{Skin::Disable, ButtonState::Normal, false},
                                           SkinCase{Skin::Selected, ButtonState::Selected, false}));

TEST_F(CommandFaceTest, AWideFaceStretchesOnlyTheTopAndBottomEdges) {
  Open();
  button.Move(kLeft, kTop, 101, 25);
  Paint(Skin::HighLight, ButtonState::HighLight);
  const Picture skin = SkinFile(Skin::HighLight);
  // The corners and the side columns are copied as they are.
  EXPECT_TRUE(BandIsTheSkins(skin, 4, 25));
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 4; ++x) ASSERT_EQ(Face(97 + x, y), skin->At(60 + x, y)) << x << "," << y;
  }
  for (int row : {0, 1, 2, 3, 21, 22, 23, 24}) {
    EXPECT_TRUE(
        Stretched(93, 56, [&](int i, int s) { return Face(4 + i, row) == skin->At(4 + s, row); }))
        << "row " << row;
  }
}

TEST_F(CommandFaceTest, ATallFaceAlsoStretchesTheSidesWithTheirRimRuns) {
  Open();
  button.Move(kLeft, kTop, 101, 60);
  for (Skin skin : {Skin::HighLight, Skin::Selected}) {
    Paint(skin, skin == Skin::HighLight ? ButtonState::HighLight : ButtonState::Selected);
    const Picture picture = SkinFile(skin);
    for (int column : {0, 1, 2, 3}) {
      EXPECT_TRUE(Stretched(
          52, 17, [&](int i, int s) { return Face(column, 4 + i) == picture->At(column, 4 + s); }))
          << "left column " << column;
      EXPECT_TRUE(Stretched(52, 17,
                            [&](int i, int s) {
                              return Face(97 + column, 4 + i) == picture->At(60 + column, 4 + s);
                            }))
          << "right column " << column;
    }
    // The rim's run keeps its ends: light at the top of the side, deep at the bottom.
    EXPECT_EQ(Face(2, 4), picture->At(2, 4));
    EXPECT_EQ(Face(2, 55), picture->At(2, 20));
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(Face(x, 59), picture->At(x, 24));
      EXPECT_EQ(Face(100 - x, 0), picture->At(63 - x, 0));
    }
  }
}

TEST_F(CommandFaceTest, APressOnAnUnfocusedButtonKeepsTheReversedShadeThroughTheFocusItBrings) {
  Open();
  Ready();
  PointAt(30, 2);
  Press();
  EXPECT_EQ(button.State(), ButtonState::HighLightSelect);
  EXPECT_EQ(Face(10, 2), SkinFile(Skin::Pressed)->At(10, 2));
  EXPECT_TRUE(ShadeAt(Face(10, 12), 12, 23, kLavender, kWhite));
  Release();
  EXPECT_TRUE(ShadeAt(Face(10, 12), 12, 23, kLavender, kWhite));
  // A hover over a button already focused shows the plain shade.
  PointAtScreen({10, 10});
  Ticks(1);
  PointAt(30, 2);
  EXPECT_EQ(button.State(), ButtonState::HighLightSelect);
  EXPECT_TRUE(ShadeAt(Face(10, 12), 12, 23, kWhite, kLavender));
}

TEST_F(CommandFaceTest, TheCaptionIsCentredAfterEveryPaintWhateverItsPlaceBefore) {
  Open();
  Ready();
  EXPECT_EQ(button.CaptionLabel.Area(), (platform::PixelRect{0, 5, 64, 13}));  // 80 twips down
  button.CaptionLabel.Move(30, 0, 10, 13);
  button.SetCaption("OK");
  EXPECT_EQ(button.CaptionLabel.Left(), 30);  // setting the caption does not paint
  for (int width : {101, 40}) {
    button.Move(kLeft, kTop, width, 40);
    // (600 - 195 - 20) / 2 = 192.5 twips, 12.8 pixels.
    EXPECT_EQ(button.CaptionLabel.Area(), (platform::PixelRect{0, 13, width, 13}));
    const auto [first, last] = InkColumns(13 + 6);
    ASSERT_GE(first, 0);
    // Centred to the pixel, give or take the glyphs' own side bearings.
    EXPECT_LE(std::abs((first + last + 1) - width), 2) << first << ".." << last;
  }
}

TEST_F(CommandFaceTest, ADisabledButtonShowsTheDisableSkinAndAGreyedCaption) {
  Open();
  Ready();
  button.SetEnabledProperty(false);
  EXPECT_EQ(Face(10, 1), SkinFile(Skin::Disable)->At(10, 1));
  EXPECT_FALSE(button.CaptionLabel.Enabled());
  button.SetEnabledProperty(true);
  EXPECT_EQ(Face(10, 1), SkinFile(Skin::Normal)->At(10, 1));
  EXPECT_TRUE(button.CaptionLabel.Enabled());
}

struct SmallFace {
  int width, height;
  bool corners;
};

class CommandSmallFaces : public CommandFaceTest,
                          public ::testing::WithParamInterface<SmallFace> {};

TEST_P(CommandSmallFaces, DrawTheShadeAndTheCornersThatFitAndNeverFail) {
  Open();
  Ready();
  const SmallFace& c = GetParam();
  button.Move(kLeft, kTop, c.width, c.height);
  ASSERT_EQ(button.Image().Width(), c.width);
  if (c.width == 0 || c.height == 0) return;
  const Picture skin = SkinFile(Skin::Normal);
  if (c.corners) {
    EXPECT_EQ(Face(0, 0), skin->At(0, 0));
    EXPECT_EQ(Face(c.width - 1, c.height - 1), skin->At(63, 24));
  } else {
    EXPECT_EQ(Face(0, 0), kWhite);  // the shade's first row
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CommandSmallFaces,
                         ::testing::Values(SmallFace{0, 0, false}, SmallFace{3, 3, false},
                                           SmallFace{3, 25, false}, SmallFace{5, 25, true},
                                           SmallFace{64, 6, true}, SmallFace{7, 7, true},
                                           SmallFace{8, 8, true}));

}  // namespace
}  // namespace kel::controls
