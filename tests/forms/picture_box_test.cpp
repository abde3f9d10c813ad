/*
 * Checks how a picture box restores its image with Cls and shows drawn areas in its form's window.
 * Drawing goes through the box's hDC surface, and Refresh turns the areas drawn since the last
 * refresh into window damage, shifted by the box's place. A box covering its whole form draws
 * straight into the form's picture until a visible child forces a separate image.
 */
#include "forms/picture_box.h"

#include <gtest/gtest.h>

#include "forms/form.h"
#include "forms/runtime.h"
#include "platform/headless/headless_platform.h"

namespace kel::forms {
namespace {

using platform::headless::HeadlessPlatform;

class Canvas : public Form {
 public:
  explicit Canvas(Runtime& runtime) : Form(runtime, "Canvas", "Canvas"), box(this, "Box") {}
  // Show runs this: 100 x 80 pixels given in twips at 15 per pixel, with the box at (10, 5), so
  // box point (x, y) shows at window (x + 10, y + 5).
  void OnLoad() override {
    MoveTwips(0, 0, 100 * 15, 80 * 15);
    box.Move(10, 5, 80, 60);
  }
  PictureBox box;
};

class PictureBoxTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so os exists before runtime takes it. Each background
  // pixel holds y * 80 + x, so a restored pixel names its own place.
  PictureBoxTest() : runtime(os), form(runtime) {
    form.Show();
    Surface background(80, 60);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x) background.Row(y)[x] = static_cast<Pixel>(y * 80 + x);
    form.box.SetPicture(MakePicture(background));
    form.box.Cls();
    form.box.Refresh();
    // After Show, the last window the platform made is taken as the form's.
    window = os.Windows().back().get();
  }

  Pixel ShownAt(int x, int y) const {
    return window->Shown().pixels[static_cast<std::size_t>(y) * window->Shown().width + x];
  }

  HeadlessPlatform os;
  Runtime runtime;
  Canvas form;
  platform::headless::HeadlessWindow* window = nullptr;
};

TEST_F(PictureBoxTest, RefreshShowsOnlyWhatWasDrawnAtTheControlsPlace) {
  form.box.hDC().Fill({20, 30, 4, 3}, 0xFFFFFF);
  form.box.Refresh();
  ASSERT_EQ(window->LastDamage().size(), 1u);
  // The box's (20, 30) plus its place (10, 5) gives (30, 35).
  EXPECT_EQ(window->LastDamage()[0], (PixelRect{30, 35, 4, 3}));
  EXPECT_EQ(ShownAt(30, 35), 0xFFFFFFu);
  EXPECT_TRUE(form.box.PendingDamage().empty());
}

TEST_F(PictureBoxTest, ClsRestoresWhatWasDrawnAndTheNextRefreshShowsIt) {
  form.box.hDC().Fill({20, 30, 4, 3}, 0xFFFFFF);
  form.box.Refresh();
  // A pixel changed behind the box's back stays: Cls touches only what was drawn.
  form.box.hDC().Row(0)[0] = 0xABCDEF;
  form.box.Cls();
  // (21, 31) lies in the filled 4 x 3 block, so it gets its background value back.
  EXPECT_EQ(form.box.Image().At(21, 31), static_cast<Pixel>(31 * 80 + 21));
  EXPECT_EQ(form.box.Image().At(0, 0), 0xABCDEFu);
  form.box.Refresh();
  EXPECT_EQ(ShownAt(31, 36), static_cast<Pixel>(31 * 80 + 21));
}

TEST_F(PictureBoxTest, WithoutAPictureClsFillsWithTheBackgroundColour) {
  form.box.SetPicture(nullptr);
  form.box.SetBackColor(0x0000FF);  // red is the low byte
  form.box.Cls();
  form.box.Refresh();
  EXPECT_EQ(form.box.Image().At(40, 40), 0xFF0000u);
  EXPECT_EQ(ShownAt(50, 45), 0xFF0000u);
}

// A box covering its whole form, with a child box that is hidden at first.
class WholeCanvas : public Form {
 public:
  explicit WholeCanvas(Runtime& runtime)
      : Form(runtime, "Whole", "Whole"), box(this, "Box"), inner(&box, "Inner") {}
  void OnLoad() override {
    inner.SetVisible(false);
    MoveTwips(0, 0, 100 * 15, 80 * 15);
    box.Move(0, 0, 100, 80);
    inner.Move(10, 10, 20, 20);
  }
  PictureBox box;
  PictureBox inner;
};

TEST(WholeFormPictureBox, DrawsInTheFormsPictureUntilAChildShowsOverIt) {
  HeadlessPlatform os;
  Runtime runtime(os);
  WholeCanvas form(runtime);
  form.Show();
  const auto* window = os.Windows().back().get();
  // Fully covered, the box shares the form's picture, so the fill reaches window pixel (15, 15)
  // while CopiedPresentCount stays zero.
  EXPECT_TRUE(form.box.Image().SharesPixelsWith(form.Picture()));
  form.box.hDC().Fill({0, 0, 100, 80}, 0x112233);
  form.box.Refresh();
  EXPECT_EQ(window->Shown().pixels[15 * 100 + 15], 0x112233u);
  EXPECT_EQ(window->CopiedPresentCount(), 0);

  // Painting the child into the form's picture must not paint it into the box's own image.
  form.inner.SetBackColor(0x0000FF);
  form.inner.SetVisible(true);
  // Showing the child ends the sharing. The box's image keeps the fill both under the child at
  // (15, 15) and outside it at (50, 50).
  EXPECT_FALSE(form.box.Image().SharesPixelsWith(form.Picture()));
  EXPECT_EQ(form.box.Image().At(15, 15), 0x112233u);
  EXPECT_EQ(form.box.Image().At(50, 50), 0x112233u);
}

}  // namespace
}  // namespace kel::forms
