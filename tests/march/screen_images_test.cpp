// How many screen-sized images the display keeps and how its steps reach the screen: the
// window's own buffer is the picture the march draws into, the desktop copy is the display's
// picture as it is, and every step is one present with no copy.
#include "march_screen_fixture.h"

namespace kel::march {
namespace {

class ScreenImagesTest : public MarchScreenTest {
 protected:
  ScreenImagesTest() : MarchScreenTest({320, 240}) {}
};

TEST_F(ScreenImagesTest, TheMarchDrawsInTheWindowsBufferOverTheDesktopCopyItself) {
  settings.BackKind = settings::BackgroundKind::Desktop;
  os.SetDesktop(platform::headless::NeutralDesktop({320, 240}));
  MarchScreen& display = Load();
  // One image on screen: the display's, the form's picture and the window's buffer are one.
  EXPECT_TRUE(display.Display.Image().SharesPixelsWith(display.Picture()));
  EXPECT_TRUE(display.Picture().Pinned());
  // One image behind it: the capture is the display's picture, not a copy of it.
  ASSERT_TRUE(display.Display.GetPicture());
  EXPECT_TRUE(display.Display.GetPicture()->SharesPixelsWith(display.DesktopCopy.Image()));
  EXPECT_FALSE(display.DesktopCopy.Image().SharesPixelsWith(display.Picture()));
}

TEST_F(ScreenImagesTest, TheDesktopReadIntoTheWindowsBufferStaysTheBackgroundAsTheMarchDraws) {
  settings.BackKind = settings::BackgroundKind::Desktop;
  const platform::PixelBuffer desktop = platform::headless::NeutralDesktop({320, 240});
  os.SetDesktop(desktop);
  MarchScreen& display = Load();
  for (int step = 0; step < 20; ++step) os.Advance(*runtime, display.MarchTimer.Interval());
  // The march has drawn on the screen, and neither the capture nor the picture shows it.
  EXPECT_NE(display.Display.Image().Pixels(), desktop.pixels);
  EXPECT_EQ(display.DesktopCopy.Image().Pixels(), desktop.pixels);
  ASSERT_TRUE(display.Display.GetPicture());
  EXPECT_EQ(display.Display.GetPicture()->Pixels(), desktop.pixels);
}

TEST_F(ScreenImagesTest, EachStepIsOnePresentStraightFromTheBuffer) {
  for (const settings::BackgroundKind backKind :
       {settings::BackgroundKind::Desktop, settings::BackgroundKind::Colour}) {
    SCOPED_TRACE(settings::StoredNumber(backKind));
    settings.BackKind = backKind;
    MarchScreen& display = Load();
    const auto* window = os.WindowTitled("Form1");
    const int copies = window->CopiedPresentCount();
    int stepsShown = 0;
    for (int step = 0; step < 40; ++step) {
      const int presents = window->PresentCount();
      os.Advance(*runtime, display.MarchTimer.Interval());
      // A step that changed nothing on the screen needs no present.
      ASSERT_LE(window->PresentCount() - presents, 1) << "step " << step;
      stepsShown += window->PresentCount() - presents;
    }
    EXPECT_GT(stepsShown, 30);
    EXPECT_EQ(window->CopiedPresentCount(), copies);
  }
}

TEST_F(ScreenImagesTest, AResizedHostGivesTheMarchNewBuffersAndTheWholeNewArea) {
  settings.BackKind = settings::BackgroundKind::Colour;
  settings.BackColor = 0x00FF00;
  const platform::NativeHandle host = os.AddForeignWindow("host", {0, 0, 200, 150});
  os.SetScreenSize({200, 150});
  runtime = std::make_unique<forms::Runtime>(os);
  runtime->HostDisplayIn(host);
  form = std::make_unique<MarchScreen>(*runtime, settings, cursorCount);
  runtime->Dispatch([&] { form->Load(); });
  auto* window = os.WindowTitled("Form1");
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->Spec().role, platform::WindowRole::Embedded);
  const platform::Pixel* before = form->Picture().View().pixels;

  window->Resize({300, 200});
  os.Advance(*runtime, form->MarchTimer.Interval());
  EXPECT_NE(form->Picture().View().pixels, before);
  EXPECT_EQ(form->Display.Width(), 300);
  EXPECT_TRUE(form->Display.Image().SharesPixelsWith(form->Picture()));
  // The new area shows the background, presented without a copy.
  ASSERT_EQ(window->Shown().width, 300);
  ASSERT_EQ(window->Shown().height, 200);
  EXPECT_EQ(window->Shown().pixels[199 * 300 + 299], 0x00FF00u);
  const int copies = window->CopiedPresentCount();
  os.Advance(*runtime, form->MarchTimer.Interval());
  EXPECT_EQ(window->CopiedPresentCount(), copies);
}

}  // namespace
}  // namespace kel::march
