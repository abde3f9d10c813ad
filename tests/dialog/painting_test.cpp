// The gradient behind the panels, the texture on them, and a picture of the whole client area.
#include <cstdlib>

#include "dialog/settings_dialog_layout.h"
#include "dialog/settings_dialog_panels.h"
#include "dialog_fixture.h"
#include "forms/picture.h"
#include "forms/png_file.h"

namespace kel::dialog {
namespace {

constexpr Pixel Rgb(int red, int green, int blue) {
  return static_cast<Pixel>((red << 16) | (green << 8) | blue);
}
// A colour value (red in the low byte) as a pixel.
constexpr Pixel PixelOf(std::int32_t colour) {
  return Rgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

struct GradientRow {
  int row;
  Pixel colour;
};

class GradientRows : public ::testing::TestWithParam<GradientRow> {};

// d = 281 / 3.142; v = |sin(row / d)| x 220 rounded half to even; blue is v + 30.
TEST_P(GradientRows, OfA281PixelArea) {
  EXPECT_EQ(PixelOf(GradientRowColour(GetParam().row, 281)), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Rows, GradientRows,
                         ::testing::Values(GradientRow{0, Rgb(0, 0, 30)},
                                           GradientRow{50, Rgb(117, 117, 147)},
                                           GradientRow{140, Rgb(220, 220, 250)},
                                           GradientRow{280, Rgb(2, 2, 32)},
                                           GradientRow{281, Rgb(0, 0, 30)}));

TEST(TilePositions, GoColumnByColumnUntilACopyStartsPastTheEdge) {
  const platform::PixelSize strip{1030, 23};
  std::vector<PixelPoint> expected;
  for (const int x : {0, 1030}) {
    for (const int y : {0, 23, 46, 69, 92, 115, 138}) expected.push_back({x, y});
  }
  // MusicPanel: 117 high, so the copy at 138 lies wholly below it; the second column lies right of
  // the panel and is clipped away.
  EXPECT_EQ(TilePositions(strip, {425, 117}), expected);
  EXPECT_EQ(TilePositions(strip, {205, 49}),
            (std::vector<PixelPoint>{
                {0, 0}, {0, 23}, {0, 46}, {0, 69}, {1030, 0}, {1030, 23}, {1030, 46}, {1030, 69}}));
  // A copy starting exactly on the bottom edge still counts as inside.
  EXPECT_EQ(TilePositions({10, 5}, {5, 10}).size(), 2u * 4u);
  EXPECT_TRUE(TilePositions({0, 23}, {425, 117}).empty());
  EXPECT_TRUE(TilePositions({1030, 0}, {425, 117}).empty());
}

class PaintingTest : public DialogTest {
 protected:
  Pixel Shown(int x, int y) { return Window().ShownAt(x, y); }
};

TEST_F(PaintingTest, TheGradientFillsPicCInsideItsSunkenBorder) {
  Open();
  for (const int row : {0, 50, 140, 280}) {
    for (const int x : {2, 5, 450}) {
      EXPECT_EQ(Shown(x, kClientPanelBorder + row), PixelOf(GradientRowColour(row, 281)))
          << x << "," << row;
    }
  }
  // The border: shadow and dark shadow at the top left, highlight and light at the bottom right.
  EXPECT_EQ(Shown(0, 100), *os.SystemColour(16));
  EXPECT_EQ(Shown(1, 100), *os.SystemColour(21));
  EXPECT_EQ(Shown(452, 100), *os.SystemColour(20));
  EXPECT_EQ(Shown(451, 100), *os.SystemColour(22));
  EXPECT_EQ(Shown(100, 284), *os.SystemColour(20));
}

TEST_F(PaintingTest, ThePanelsAreCoveredWithTheStrip) {
  SettingsDialog& dialog = Open();
  const forms::Picture strip = forms::LoadAssetPicture("dialog/brushed-strip.png");
  ASSERT_TRUE(strip);
  ASSERT_EQ(strip->Width(), 1030);
  ASSERT_EQ(strip->Height(), 23);
  struct Spot {
    const forms::PictureBox* panel;
    int x, y;
  };
  // Places no control covers, in every row of copies.
  for (const Spot& spot :
       {Spot{&dialog.MusicPanel, 300, 2}, Spot{&dialog.MusicPanel, 300, 30},
        Spot{&dialog.MusicPanel, 5, 100}, Spot{&dialog.MusicPanel, 424, 116},
        Spot{&dialog.BackgroundPanel, 3, 99}, Spot{&dialog.BackgroundPanel, 200, 40},
        Spot{&dialog.IntervalPanel, 190, 48}, Spot{&dialog.IntervalPanel, 3, 3}}) {
    const PixelRect area = spot.panel->AreaInForm();
    EXPECT_EQ(Shown(area.x + spot.x, area.y + spot.y), strip->At(spot.x, spot.y % 23))
        << spot.panel->Name() << " " << spot.x << "," << spot.y;
  }
}

TEST_F(PaintingTest, CoveringAndUncoveringShowsTheSamePicture) {
  Open();
  const std::vector<Pixel> before = Window().Shown().pixels;
  const int presents = Window().PresentCount();
  Window().Expose({0, 0, 453, 285});
  EXPECT_GT(Window().PresentCount(), presents);
  EXPECT_EQ(Window().Shown().pixels, before);
}

struct Golden {
  int scale;
  const char* file;
};

void PrintTo(const Golden& golden, std::ostream* out) {
  *out << "scale " << golden.scale;
}

class GoldenPictures : public DialogTest, public ::testing::WithParamInterface<Golden> {};

// The client area with the deterministic headless font, against a committed picture: as
// designed, and twice as dense (pictures grown by whole pixels, text set at twice the size). To
// write one again (only when the dialog is meant to look different), run that case with
// KELVADRIN_WRITE_GOLDEN_FRAMES=1, and look at the picture before committing it.
TEST_P(GoldenPictures, TheClientAreaMatchesTheCommittedPicture) {
  WriteSettings(SettingsBytes("1", "12632064", "120", "1", "7", ""));
  os.SetPrimaryMonitor({{0, 0, 1280, 1024}, GetParam().scale});
  Open();
  const std::filesystem::path golden =
      std::filesystem::path(KELVADRIN_DIALOG_GOLDEN) / GetParam().file;
  const platform::PixelBuffer& shown = Window().Shown();
  ASSERT_EQ(shown.width, 453 * GetParam().scale);
  ASSERT_EQ(shown.height, 285 * GetParam().scale);
  if (std::getenv("KELVADRIN_WRITE_GOLDEN_FRAMES") != nullptr) {
    ASSERT_TRUE(forms::WritePng(golden, shown));
  }
  const forms::Picture expected = forms::LoadPictureFile(golden);
  ASSERT_TRUE(expected) << "missing " << golden;
  ASSERT_EQ(expected->Width(), shown.width);
  ASSERT_EQ(expected->Height(), shown.height);
  int different = 0;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      different += expected->At(x, y) != shown.pixels[y * shown.width + x];
    }
  }
  EXPECT_EQ(different, 0);
}

INSTANTIATE_TEST_SUITE_P(Densities, GoldenPictures,
                         ::testing::Values(Golden{1, "client-area.png"},
                                           Golden{2, "client-area-scale-2.png"}),
                         [](const auto& each) {
                           return "Scale" + std::to_string(each.param.scale);
                         });

}  // namespace
}  // namespace kel::dialog
