/*
 * Tests the preview started by "/p" with a host window's handle. The preview window becomes a
 * child of the host and fills it with the asset picture. It follows the host's size and ends when
 * the host goes away. A start with a missing, bad or unusable handle ends at once.
 */
#include "app/preview_window.h"
#include "app_fixture.h"
#include "forms/picture.h"

namespace kel::app {
namespace {

TEST_F(AppTest, ThePreviewFillsTheHostWithThePictureAndReadsNoSettings) {
  // At 15 twips a pixel, the 152x112 host gives 2280x1680 twips.
  const auto host = os.AddForeignWindow("Control Panel preview", {300, 200, 152, 112});
  // The handle may follow the letter after a blank or a colon, and either case of the letter
  // works.
  for (const char* prefix : {"/p ", "/P ", "/p:"}) {
    os.calls.Clear();
    Start(std::string(prefix) + std::to_string(host));
    ASSERT_FALSE(runtime->Ended()) << prefix;
    PreviewWindow& preview = startUp->Preview();
    EXPECT_EQ(preview.WidthTwips(), 2280);
    EXPECT_EQ(preview.HeightTwips(), 1680);
    EXPECT_EQ(preview.PreviewPicture.Area(), (platform::PixelRect{0, 0, 152, 112}));
    const auto* window = os.WindowTitled("Preview Window");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->ParentWindow(), host);
    EXPECT_FALSE(Called(call::ProgramFolder{}));
    EXPECT_EQ(os.CursorCount(), 0);
    EXPECT_FALSE(os.FakeMedia().responder);
    // Edge to edge: what the host shows is the preview picture itself.
    const forms::Picture picture = forms::LoadAssetPicture("preview.png");
    ASSERT_TRUE(picture);
    // The pixels shown must equal the asset's pixels exactly, so the picture is drawn unscaled and
    // at its origin.
    EXPECT_EQ(window->Shown().pixels, picture->Pixels());
  }
}

TEST_F(AppTest, ThePreviewFollowsItsHostAndEndsWithIt) {
  const auto host = os.AddForeignWindow("host", {0, 0, 152, 112});
  Start("/p " + std::to_string(host));
  auto* window = os.WindowTitled("Preview Window");
  // A resize of the preview window carries through to the picture's area and the shown width.
  window->Resize({304, 224});
  EXPECT_EQ(startUp->Preview().PreviewPicture.Area(), (platform::PixelRect{0, 0, 304, 224}));
  EXPECT_EQ(window->Shown().width, 304);
  EXPECT_FALSE(runtime->Ended());
  // Removing the host alone ends the runtime.
  os.RemoveForeignWindow(host);
  EXPECT_TRUE(runtime->Ended());
}

TEST_F(AppTest, APreviewWithoutAUsableHostEndsAtOnce) {
  // 2185 pixels times 15 gives 32775 twips, past 32767, the top of a signed 16-bit number.
  const auto huge = os.AddForeignWindow("huge", {0, 0, 2185, 100});  // 32775 twips
  // No handle, zero, a non-number, a number too long, a handle naming no window, and a host too
  // wide.
  for (const std::string& argumentText :
       {std::string("/p"), std::string("/p 0"), std::string("/p abc"),
        std::string("/p 99999999999"), std::string("/p 77777"), "/p " + std::to_string(huge)}) {
    Start(argumentText);
    EXPECT_TRUE(runtime->Ended()) << argumentText;
    EXPECT_FALSE(Shown("Preview Window")) << argumentText;
  }
}

}  // namespace
}  // namespace kel::app
