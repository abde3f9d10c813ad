#include "forms/label.h"

#include "classic_rules/failure.h"
#include "forms_fixture.h"

namespace kel::forms {
namespace {

class LabelTest : public FormsTest {
 protected:
  LabelTest() : label(&form.ClientPanel, "lbl") { label.Move(10, 20, 101, 13); }
  Label label;
};

struct Layout {
  const char* caption;
  bool autoSize;
  bool wordWrap;
  Alignment alignment;
  int width;  // before autosizing
  PixelRect area;
  std::vector<int> lineStarts;  // first ink column of each line, label pixels
};

void PrintTo(const Layout& layout, std::ostream* out) {
  *out << '"' << layout.caption << '"';
}

class LabelLayout : public LabelTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(LabelLayout, SizesAndPlacesItsLines) {
  const Layout& c = GetParam();
  label.Move(10, 20, c.width, 13);
  label.SetWordWrap(c.wordWrap);
  label.SetAlignment(c.alignment);
  label.SetBackStyle(0);
  label.SetForeColor(0x000000);
  label.SetCaption(c.caption);
  label.SetAutoSize(c.autoSize);
  Open();
  EXPECT_EQ(label.Area(), c.area);
  for (std::size_t line = 0; line < c.lineStarts.size(); ++line) {
    const int y = 20 + static_cast<int>(line) * kLine + kInkTop;
    const int first = 10 + c.lineStarts[line];
    EXPECT_EQ(At(first, y), 0x000000u) << "line " << line;
    EXPECT_EQ(At(first - 1, y), 0xC0C0C0u) << "line " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Captions, LabelLayout,
    ::testing::Values(
        // Autosized to the text: half-width 6, full-width 13.
        Layout{"BGM", true, false, Alignment::Left, 101, {10, 20, 18, 13}, {0}},
        Layout{"音楽CD", true, false, Alignment::Left, 101, {10, 20, 38, 13}, {0}},
        // Centred in a fixed width, halves dropping the odd pixel.
        Layout{"BGM", false, false, Alignment::Center, 101, {10, 20, 101, 13}, {41}},
        Layout{"背景", false, false, Alignment::Center, 101, {10, 20, 101, 13}, {37}},
        // Word wrap keeps the width and grows to the lines; a fixed label breaks too.
        Layout{"ab cd ef", true, true, Alignment::Left, 30, {10, 20, 30, 26}, {0, 0}},
        Layout{"ab cd ef", false, false, Alignment::Center, 30, {10, 20, 30, 13}, {0}},
        // A word wider than the label breaks between characters.
        Layout{"設定設定設定", true, true, Alignment::Left, 30, {10, 20, 30, 39}, {0, 0, 0}}));

TEST_F(LabelTest, ATransparentLabelShowsThePanelsTextureAroundItsInk) {
  // A textured panel: every pixel different.
  Surface texture(200, 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) texture.Row(y)[x] = static_cast<Pixel>(y * 1000 + x);
  form.onLoad = [&] {
    form.ClientPanel.PaintPicture(MakePicture(texture), 0, 0);
    form.ClientPanel.Refresh();
  };
  label.SetBackStyle(0);
  label.SetForeColor(0xFFFFFF);
  label.SetCaption("M");
  Open();
  EXPECT_EQ(At(10, 20 + kInkTop), 0xFFFFFFu);                          // ink
  EXPECT_EQ(At(10, 20), static_cast<Pixel>(20'000 + 10));              // above the ink
  EXPECT_EQ(At(10 + kHalf - 1, 25), static_cast<Pixel>(25'000 + 15));  // the clear column
  EXPECT_EQ(At(60, 21), static_cast<Pixel>(21'000 + 60));  // past the text, inside the label
}

TEST_F(LabelTest, AnOpaqueLabelOnAFullFormPanelShowsOverIt) {
  label.SetBackColor(0x0000FF);
  label.SetCaption("x");
  Open();
  // The panel fills the form, yet the label on it is what the window shows.
  EXPECT_EQ(At(5, 5), 0xC0C0C0u);
  EXPECT_EQ(At(100, 21), 0xFF0000u);
  label.SetBackColor(0x00FF00);
  EXPECT_EQ(At(100, 21), 0x00FF00u);
}

TEST_F(LabelTest, BorderUnderlineAndGreyedText) {
  label.SetBackStyle(0);
  label.SetForeColor(0x0000FF);
  platform::FontSpec font = form.Font;
  font.underline = true;
  label.SetFont(font);
  label.SetCaption("a");
  label.SetBorderStyle(1);
  label.SetAutoSize(true);
  Open();
  EXPECT_EQ(label.Area(), (PixelRect{10, 20, 8, 15}));
  EXPECT_EQ(At(10, 20), 0x000000u);                              // the border
  EXPECT_EQ(At(11, 21 + kInkTop), 0xFF0000u);                    // ink inside it
  EXPECT_EQ(At(11 + kHalf - 1, 21 + kBaseline + 1), 0xFF0000u);  // the underline runs on
  label.SetEnabled(false);
  EXPECT_EQ(At(11, 21 + kInkTop), 0x808080u);                    // grey text...
  EXPECT_EQ(At(11 + kHalf - 1, 21 + kBaseline - 1), 0xFFFFFFu);  // ...over a light copy
}

TEST_F(LabelTest, ItsOwnPointerShapeShowsOverIt) {
  label.MousePointer = PointerShape::Hand;
  HeadlessWindow& window = Open();
  window.MouseMove(0, 0, 15, 25);
  EXPECT_EQ(window.Pointer(), PointerShape::Hand);
  window.MouseMove(0, 0, 150, 100);
  EXPECT_EQ(window.Pointer(), PointerShape::Arrow);
}

}  // namespace
}  // namespace kel::forms
