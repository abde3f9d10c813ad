#include "march/march_screen.h"

#include <cmath>
#include <string>

#include "classic_rules/numbers.h"
#include "platform/messages.h"

namespace kel::march {

using classic_rules::FloorWhole;
using classic_rules::Int16Of;

MarchScreen::MarchScreen(forms::Runtime& runtime, settings::Settings& settings,
                         std::int32_t& cursorCount)
    : Form(runtime, "Vostrel_S", "Form1"),
      Display(this, "Display"),
      DesktopCopy(this, "Pic_Caputure"),
      Mp3PollTimer(runtime.Timers(), 1000, [this] { OnMp3PollTick(); }),
      DiscPollTimer(runtime.Timers(), 200, [this] { OnDiscPollTick(); }),
      MarchTimer(runtime.Timers(), 100, [this] { OnMarchTick(); }),
      settings_(settings),
      cursorCount_(cursorCount),
      bgm_(runtime.Os().Media(), settings) {
  DesktopCopy.SetVisible(false);
  Display.Click = [this] { OnDisplayClick(); };
}

platform::WindowSpec MarchScreen::WindowSpecification() const {
  platform::WindowSpec spec = Form::WindowSpecification();
  spec.role = platform::WindowRole::FullScreenDisplay;
  // Inside a screen-saver host the host owns the window and ends the run.
  if (const auto host = const_cast<MarchScreen*>(this)->App().DisplayHost()) {
    spec.role = platform::WindowRole::Embedded;
    spec.parent = *host;
    spec.takesInput = false;
    spec.placement.x = 0;
    spec.placement.y = 0;
  }
  return spec;
}

void MarchScreen::OnLoad() {
  forms::Runtime& app = App();

  // Full screen.
  MoveTwips(0, 0, app.ScreenWidthTwips(), app.ScreenHeightTwips());

  // Drawing areas.
  Display.Move(0, 0, ScaleWidth(), ScaleHeight());
  DesktopCopy.Move(0, 0, ScaleWidth(), ScaleHeight());

  // Background: a colour, or the desktop as it is before our window shows.
  if (settings_.BackKind != settings::BackgroundKind::Desktop) {
    ShowBackgroundColour();
  } else {
    // Read straight into the window's buffer, the copy is the capture's image as it is, which
    // then becomes the display's picture as it is: the first frame shows it without a pixel
    // copied on our side. A screen-saver host has covered the screen already: the port finds
    // the desktop elsewhere.
    const platform::PixelSize size{static_cast<int>(classic_rules::RoundHalfEven(ScaleWidth())),
                                   static_cast<int>(classic_rules::RoundHalfEven(ScaleHeight()))};
    const platform::SharedPixels into = Display.hDC().Shared();
    const std::optional<platform::NativeHandle> host = app.DisplayHost();
    DesktopCopy.TakeImage(host ? app.Os().CopyHostedDesktop(*host, size, into)
                               : app.Os().CopyDesktop({0, 0, size.width, size.height}, into));
    Display.SetPicture(DesktopCopy.ImageAsPicture());
  }

  // Marchers.
  PlaceMarchersAtStart();

  // Music.
  StartMusic();

  // Window: shown, then above every other window.
  Show();
  if (Window()) Window()->MakeTopmost();

  // The walk cycle is first drawn at the first step: decoded once the background shows.
  Sprites = LoadSpriteFrames();

  // The march draws in the window's buffer: a desktop copy read into it moves out to memory of
  // its own first, a copy the port makes (the display server, where there is one), the
  // capture's image and the display's picture still one.
  if (DesktopCopy.Image().SharesPixelsWith(Display.Image())) {
    if (platform::SharedPixels copy = app.Os().CopyOfPixels(DesktopCopy.Image().Held())) {
      DesktopCopy.TakeImage(std::move(copy));
    } else {
      DesktopCopy.KeepImageApart();
    }
    Display.SwapPicture(DesktopCopy.ImageAsPicture());
  }

  // The march begins one interval from now.
  MarchTimer.SetEnabled(true);
}

void MarchScreen::ShowBackgroundColour() {
  // A hand-edited colour that names none would end the run before anything shows, and the
  // screen saver would silently never run: the display stays black and says why.
  if (!App().NamesAColour(settings_.BackColor)) {
    platform::WriteMessage("the background colour " + std::to_string(settings_.BackColor) +
                           " in the settings names no colour; the background is black");
    Display.SetBackColor(0);
    return;
  }
  Display.SetBackColor(settings_.BackColor);
}

void MarchScreen::PlaceMarchersAtStart() {
  LastMarcher = 3;
  Marchers.assign(static_cast<std::size_t>(LastMarcher) + 1, Marcher{});
  random_.Seed(App().Os().SecondsSinceMidnight());
  // The first march is across the screen.
  const MarchDirection direction = DrawnDirection(random_.Next(), 2);
  for (std::int16_t i = 0; i <= LastMarcher; ++i) {
    Marcher& marcher = Marchers[i];
    marcher.Frame = 0;
    marcher.Direction = direction;
    if (i == 0) {
      // The leader starts just off the edge it marches from, on a random row where it fits.
      marcher.X = direction == MarchDirection::Rightward ? static_cast<std::int16_t>(-kUprightWidth)
                                                         : classic_rules::CInt(Display.Width());
      marcher.Y = Int16Of(FloorWhole((Display.Height() - kUprightHeight + 1) * random_.Next()));
    } else {
      FollowBehind(marcher, Marchers[i - 1], Marchers[0], settings_.MarchInterval);
    }
    marcher.StepX = 8;
    marcher.StepY = 8;
  }
}

void MarchScreen::OnResize() {
  // A screen-saver host may resize the window it gave us; the march follows the new size.
  Display.Move(0, 0, ScaleWidth(), ScaleHeight());
  DesktopCopy.Move(0, 0, ScaleWidth(), ScaleHeight());
}

void MarchScreen::OnUnload(std::int16_t&) {
  // Inside a screen-saver host no key ends the run: the host takes the window away, and the
  // music has to stop with it.
  if (App().DisplayHost()) StopMusic();
}

}  // namespace kel::march
