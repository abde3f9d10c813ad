/*
 * Checks what MarchScreen's Load sets up on a headless 1024 × 768 screen. This covers the starting
 * column of four marchers, the full-screen topmost window, and which screen copy it shows. It also
 * covers how a colour background is chosen from BackKind and BackColor, and which timers run. The
 * window must show only after the desktop is copied, and inside a host the host's kept screenshot
 * replaces a copy of the desktop.
 */
#include <cstdint>
#include <set>
#include <string>

#include "march_screen_fixture.h"

namespace kel::march {
namespace {

TEST_F(MarchScreenTest, TheColumnStartsJustOffTheLeftOrRightEdgeOnOneRow) {
  std::set<MarchDirection> directions;
  // Seeds are tried in turn until both horizontal directions have come up, with at most 40 tries.
  for (double seed = 0; seed < 40 && directions.size() < 2; ++seed) {
    MarchScreen& display = Load(seed);
    ASSERT_EQ(display.LastMarcher, 3);
    ASSERT_EQ(display.Marchers.size(), 4u);
    const MarchDirection direction = display.Marchers[0].Direction;
    directions.insert(direction);
    // The row is picked by the direction's number. One row starts a sprite width (151) left of 0,
    // the other at the screen width 1024, and each following marcher is 75 further off screen.
    const int expectedX[2][4] = {{-151, -226, -301, -376}, {1024, 1099, 1174, 1249}};
    ASSERT_TRUE(direction == MarchDirection::Rightward || direction == MarchDirection::Leftward)
        << "first march is horizontal";
    for (int i = 0; i < 4; ++i) {
      const Marcher& m = display.Marchers[i];
      EXPECT_EQ(m.X, expectedX[static_cast<int>(direction)][i]);
      EXPECT_EQ(m.Y, display.Marchers[0].Y);
      EXPECT_EQ(m.Direction, direction);
      EXPECT_EQ(m.Frame, 0);
      EXPECT_EQ(m.StepX, 8);
      EXPECT_EQ(m.StepY, 8);
    }
    EXPECT_GE(display.Marchers[0].Y, 0);
    // The row keeps the 200-high sprite fully on a 768-high screen, so Y stays between 0 and 568.
    EXPECT_LE(display.Marchers[0].Y, 768 - 200);
  }
  EXPECT_EQ(directions.size(), 2u);
}

TEST_F(MarchScreenTest, LoadCoversTheScreenShowsTopmostAndStartsOnlyTheMarch) {
  settings.BackKind = settings::BackgroundKind::Desktop;
  platform::PixelBuffer desktop{1024, 768, std::vector<platform::Pixel>(1024 * 768, 0x336699)};
  desktop.pixels[5 * 1024 + 7] = 0xFFFFFF;
  os.SetDesktop(desktop);
  MarchScreen& display = Load();
  // At 15 twips per pixel, 1024 pixels give 15360.
  EXPECT_EQ(display.WidthTwips(), 1024 * 15);
  EXPECT_EQ(display.Display.Width(), 1024);
  EXPECT_EQ(display.Display.Height(), 768);

  const auto* window = os.WindowTitled("Form1");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Visible());
  EXPECT_TRUE(window->Topmost());
  EXPECT_EQ(window->Spec().role, platform::WindowRole::FullScreenDisplay);
  // The desktop was copied before the window showed, and the window shows the copy.
  namespace call = platform::headless::call;
  // Only the two kinds of call are kept, in the order they were made, so the comparison proves the
  // desktop was copied before Show.
  const std::vector<platform::headless::Call> order =
      os.calls.Only<call::CopyDesktop, call::Show>();
  const std::vector<platform::headless::Call> expected = {call::CopyDesktop{{0, 0, 1024, 768}},
                                                          call::Show{window->Handle()}};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(window->Shown().pixels[5 * 1024 + 7], 0xFFFFFFu);
  EXPECT_EQ(window->Shown().pixels[0], 0x336699u);

  EXPECT_TRUE(display.MarchTimer.Enabled());
  EXPECT_FALSE(display.Mp3PollTimer.Enabled());
  EXPECT_FALSE(display.DiscPollTimer.Enabled());
  // The march timer runs every 100 ms. The disc poll timer (200) and the MP3 poll timer (1000)
  // have their intervals set but stay off.
  EXPECT_EQ(display.MarchTimer.Interval(), 100);
  EXPECT_EQ(display.DiscPollTimer.Interval(), 200);
  EXPECT_EQ(display.Mp3PollTimer.Interval(), 1000);
}

TEST_F(MarchScreenTest, InsideAHostTheDesktopIsTheOneTheHostKeptNotItsCover) {
  settings.BackKind = settings::BackgroundKind::Desktop;
  // The desktop is black and the host's screenshot is 0x336699, so the first pixel tells which of
  // the two was shown.
  os.SetDesktop({1024, 768, std::vector<platform::Pixel>(1024 * 768, 0x000000)});
  os.SetHostScreenshot(0, platform::headless::Published::Of(
                              {1024, 768, std::vector<platform::Pixel>(1024 * 768, 0x336699)}));
  runtime = std::make_unique<forms::Runtime>(os);
  runtime->HostDisplayIn(0, true);  // -root: the whole screen
  form = std::make_unique<MarchScreen>(*runtime, settings, cursorCount);
  runtime->Dispatch([&] { form->Load(); });
  namespace call = platform::headless::call;
  EXPECT_TRUE(os.calls.Made(call::CopyHostedDesktop{0, {1024, 768}}));
  EXPECT_TRUE(os.calls.Of<call::CopyDesktop>().empty());
  EXPECT_EQ(os.WindowTitled("Form1")->Shown().pixels[0], 0x336699u);
}

TEST_F(MarchScreenTest, AColourBackgroundIsTheColourWithRedInTheLowByte) {
  // BackgroundKindOf(5) must act as a colour background, and no desktop copy is taken.
  settings.BackKind = settings::BackgroundKindOf(5);  // any value but 0 means a colour
  settings.BackColor = 0x0000FF;
  MarchScreen& display = Load();
  display.OnMarchTick();
  EXPECT_EQ(os.WindowTitled("Form1")->Shown().pixels[0], 0xFF0000u);
  EXPECT_TRUE(os.calls.Of<platform::headless::call::CopyDesktop>().empty());
}

TEST_F(MarchScreenTest, ASystemColourBackgroundIsTheSystemsColour) {
  settings.BackKind = settings::BackgroundKind::Colour;
  // As an int32, -2147483643 is -2^31 + 5, meaning the high bit is set with index 5. That is why
  // the test expects SystemColour{5}.
  settings.BackColor = -2147483643;  // the window background
  Load().OnMarchTick();
  EXPECT_EQ(os.WindowTitled("Form1")->Shown().pixels[0], 0xFFFFFFu);
  EXPECT_TRUE(os.calls.Made(platform::headless::call::SystemColour{5}));
}

TEST_F(MarchScreenTest, AColourThatNamesNoColourGivesABlackBackgroundAndTheRunGoesOn) {
  // -1 has every bit set, 16777216 is one past the largest 24-bit value, and -2147483600 is -2^31
  // + 48. Each case must give black, keep the run going and name the colour on stderr.
  const std::int32_t colours[] = {-1, 16777216, -2147483600 /* a system colour index past 30 */};
  for (const std::int32_t colour : colours) {
    settings.BackKind = settings::BackgroundKind::Colour;
    settings.BackColor = colour;
    ::testing::internal::CaptureStderr();
    MarchScreen& display = Load();
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(display.MarchTimer.Enabled()) << colour << ": the run ended at start-up";
    display.OnMarchTick();
    const auto* window = os.WindowTitled("Form1");
    ASSERT_NE(window, nullptr) << colour;
    EXPECT_TRUE(window->Visible()) << colour;
    EXPECT_EQ(window->Shown().pixels[0], 0x000000u) << colour;
    EXPECT_NE(said.find("colour " + std::to_string(colour)), std::string::npos) << said;
  }
}

// With interval 0, all four marchers start on the leader's spot.
TEST_F(MarchScreenTest, MarchIntervalZeroPutsTheWholeColumnOnOneSpot) {
  settings.MarchInterval = 0;
  MarchScreen& display = Load();
  for (const Marcher& m : display.Marchers) {
    EXPECT_EQ(m.X, display.Marchers[0].X);
    EXPECT_EQ(m.Y, display.Marchers[0].Y);
  }
}

}  // namespace
}  // namespace kel::march
