// Drawing on a panel: the gradient, PaintPicture in twips, lines, scale, background style, and
// the rule for colour values.
#include "classic_rules/failure.h"
#include "forms/gradient.h"
#include "forms/label.h"
#include "forms/shape.h"
#include "forms_fixture.h"

namespace kel::forms {
namespace {

Pixel Rgb(int r, int g, int b) {
  return static_cast<Pixel>((r << 16) | (g << 8) | b);
}

TEST(GradientFill, TopRowIsVertexZeroBottomRowVertexOneLinearBetween) {
  Surface surface(4, 6, 0x123456);
  const TriVertex top{1, 1, 0x0000, 0x1000, 0xFF00, 0};
  const TriVertex bottom{3, 6, 0xA000, 0x1000, 0x0000, 0};
  ASSERT_TRUE(GradientFillVertical(surface, top, bottom));
  struct Row {
    int y;
    Pixel colour;
  };
  for (const Row& row :
       {Row{0, 0x123456}, Row{1, Rgb(0x00, 0x10, 0xFF)}, Row{2, Rgb(0x28, 0x10, 0xBF)},
        Row{3, Rgb(0x50, 0x10, 0x7F)}, Row{5, Rgb(0xA0, 0x10, 0x00)}}) {
    EXPECT_EQ(surface.At(1, row.y), row.colour) << "row " << row.y;
    EXPECT_EQ(surface.At(2, row.y), row.colour) << "row " << row.y;
    EXPECT_EQ(surface.At(3, row.y), 0x123456u) << "the right edge is left out";
    EXPECT_EQ(surface.At(0, row.y), 0x123456u);
  }
  // Vertex 0 below vertex 1: vertex 0's colour is still the top row's.
  Surface flipped(1, 2);
  GradientFillVertical(flipped, TriVertex{0, 2, 0xFF00, 0, 0, 0}, TriVertex{1, 0, 0, 0, 0, 0});
  EXPECT_EQ(flipped.At(0, 0), 0xFF0000u);
  EXPECT_FALSE(GradientFillVertical(flipped, TriVertex{0, 0}, TriVertex{0, 2}));
}

class PanelTest : public FormsTest {};

TEST_F(PanelTest, PaintPictureInTwipsCopiesTheSourceRectangleStretchedToTheDestination) {
  // A 4 x 2 picture: every pixel its own colour.
  Surface source(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) source.Row(y)[x] = static_cast<Pixel>(0x100 * y + x + 1);
  const Picture picture = MakePicture(source);
  PictureBox& panel = form.ClientPanel;
  Open();
  panel.SetScaleMode(kScaleTwips);
  EXPECT_EQ(panel.ScaleWidth(), 200 * 15);
  EXPECT_EQ(panel.ScaleHeight(), 120 * 15);
  // Source (1, 0) 2 x 2 pixels, stretched to 4 x 4 pixels at (10, 20); 1 twip lands on pixel 0.
  panel.PaintPicture(picture, 150 + 1, 300, 60, 60, 15, 0, 30, 30);
  panel.Refresh();
  EXPECT_EQ(At(10, 20), 0x002u);
  EXPECT_EQ(At(11, 21), 0x002u);
  EXPECT_EQ(At(12, 20), 0x003u);
  EXPECT_EQ(At(13, 23), 0x103u);
  EXPECT_EQ(At(14, 20), 0xC0C0C0u);
  // Without a destination size the copy keeps the source's size.
  panel.SetScaleMode(kScalePixels);
  EXPECT_EQ(panel.ScaleWidth(), 200);
  panel.PaintPicture(picture, 50, 50);
  panel.Refresh();
  EXPECT_EQ(At(53, 51), 0x104u);
  EXPECT_EQ(At(54, 51), 0xC0C0C0u);
  EXPECT_THROW(panel.PaintPicture(nullptr, 0, 0), classic_rules::Failure);
  EXPECT_THROW(panel.SetScaleMode(2), classic_rules::Failure);
}

TEST_F(PanelTest, LinesStopBeforeTheirEndAndClsTakesThemAway) {
  PictureBox& panel = form.ClientPanel;
  Open();
  panel.Line(0, 5, 200, 5, 0x0000FF);
  panel.Line(3, 10, 3, 12, 0x00FF00);
  panel.Refresh();
  EXPECT_EQ(At(0, 5), 0xFF0000u);
  EXPECT_EQ(At(199, 5), 0xFF0000u);
  EXPECT_EQ(At(3, 10), 0x00FF00u);
  EXPECT_EQ(At(3, 11), 0x00FF00u);
  EXPECT_EQ(At(3, 12), 0xC0C0C0u);
  panel.Cls();
  panel.Refresh();
  EXPECT_EQ(At(50, 5), 0xC0C0C0u);
}

TEST_F(PanelTest, ATransparentPanelShowsWhatLiesBehindIt) {
  PictureBox face(&form.ClientPanel, "face");
  face.Move(10, 10, 20, 20);
  face.SetBackColor(0xFF0000);
  face.Cls();
  Shape frame(&face, "frame");
  frame.Move(2, 2, 10, 10);
  frame.SetBorderColor(0x00FF00);
  Open();
  EXPECT_EQ(At(15, 15), 0x0000FFu);
  EXPECT_EQ(At(12, 12), 0x00FF00u);
  face.SetBackStyle(0);
  EXPECT_EQ(At(15, 15), 0xC0C0C0u);
  EXPECT_EQ(At(12, 12), 0x00FF00u);  // what is on it still shows
  EXPECT_THROW(face.SetBackStyle(2), classic_rules::Failure);
}

// Colour values: red in the low byte; the top bit names a system colour, resolved through the
// platform; a value that names no colour is refused and the property keeps its colour.
struct ColourCase {
  std::int32_t value;
  std::optional<Pixel> shown;  // nullopt: refused
};

class ColourValues : public FormsTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourValues, ResolveTheSameWayForEveryControl) {
  Label label(&form.ClientPanel, "swatch");
  label.Move(10, 10, 20, 20);
  label.SetBackColor(0x00FF00);
  Open();
  const ColourCase& c = GetParam();
  if (c.shown) {
    label.SetBackColor(c.value);
    form.ClientPanel.SetBackColor(c.value);
    form.ClientPanel.Cls();
    form.ClientPanel.Refresh();
    EXPECT_EQ(At(15, 15), *c.shown);
    EXPECT_EQ(At(100, 100), *c.shown);
  } else {
    EXPECT_THROW(label.SetBackColor(c.value), classic_rules::Failure);
    EXPECT_THROW(form.ClientPanel.SetBackColor(c.value), classic_rules::Failure);
    EXPECT_THROW(form.SetBackColor(c.value), classic_rules::Failure);
    EXPECT_EQ(label.BackColor(), 0x00FF00);
    EXPECT_EQ(At(15, 15), 0x00FF00u);
    EXPECT_EQ(form.ClientPanel.BackColor(), kSilver);
  }
  EXPECT_EQ(runtime.NamesAColour(c.value), c.shown.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Values, ColourValues,
    ::testing::Values(ColourCase{0x0000FF, 0xFF0000}, ColourCase{0xFFFFFF, 0xFFFFFF},
                      ColourCase{-2147483643, 0xFFFFFF},  // the window background
                      ColourCase{static_cast<std::int32_t>(0x8000000Fu), 0xD4D0C8},
                      ColourCase{0x1000000, std::nullopt}, ColourCase{-1, std::nullopt},
                      ColourCase{static_cast<std::int32_t>(0x80000019u), std::nullopt},
                      ColourCase{static_cast<std::int32_t>(0x80000100u), std::nullopt},
                      ColourCase{static_cast<std::int32_t>(0x81000005u), std::nullopt}));

}  // namespace
}  // namespace kel::forms
