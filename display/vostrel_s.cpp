#include "display/vostrel_s.h"

#include <cmath>

#include "forms/numbers.h"

namespace kel::display {

using forms::FloorWhole;
using forms::Int16Of;

Vostrel_S::Vostrel_S(forms::Runtime& runtime, settings::Settings& settings,
                     std::int32_t& cursorCount)
    : Form(runtime, "Vostrel_S", "Form1"),
      Display(this, "Display"),
      Pic_Caputure(this, "Pic_Caputure"),
      Timer1(runtime.Timers(), 1000, [this] { Timer1_Timer(); }),
      Timer2(runtime.Timers(), 200, [this] { Timer2_Timer(); }),
      Timer3(runtime.Timers(), 100, [this] { Timer3_Timer(); }),
      settings_(settings),
      cursorCount_(cursorCount),
      bgm_(runtime.Os().Media(), settings) {
  Pic_Caputure.SetVisible(false);
  Display.Click = [this] { Display_Click(); };
}

platform::WindowSpec Vostrel_S::WindowSpecification() const {
  platform::WindowSpec spec = Form::WindowSpecification();
  spec.role = platform::WindowRole::FullScreenDisplay;
  // Inside a screen-saver host the host owns the window and ends the run.
  if (const auto host = const_cast<Vostrel_S*>(this)->App().DisplayHost()) {
    spec.role = platform::WindowRole::Embedded;
    spec.parent = *host;
    spec.takesInput = false;
    spec.placement.x = 0;
    spec.placement.y = 0;
  }
  return spec;
}

void Vostrel_S::Form_Load() {
  forms::Runtime& app = App();

  // 1. Full screen.
  MoveTwips(0, 0, app.ScreenWidthTwips(), app.ScreenHeightTwips());

  // 2. Drawing areas.
  Display.Move(0, 0, ScaleWidth(), ScaleHeight());
  Pic_Caputure.Move(0, 0, ScaleWidth(), ScaleHeight());

  // 3. Background: a colour, or the desktop as it is before our window shows.
  if (settings_.BackKind != 0) {
    Display.SetBackColor(settings_.BackColor);
  } else {
    // Read straight into the window's buffer, the copy is the capture's image as it is, which
    // then becomes the display's picture as it is: the first frame shows it without a pixel
    // copied on our side. A screen-saver host has covered the screen already: the port finds
    // the desktop elsewhere.
    const platform::PixelSize size{static_cast<int>(forms::RoundHalfEven(ScaleWidth())),
                                   static_cast<int>(forms::RoundHalfEven(ScaleHeight()))};
    const platform::SharedPixels into = Display.hDC().Shared();
    const std::optional<platform::NativeHandle> host = app.DisplayHost();
    Pic_Caputure.TakeImage(host ? app.Os().CopyHostedDesktop(*host, size, into)
                                : app.Os().CopyDesktop({0, 0, size.width, size.height}, into));
    Display.SetPicture(Pic_Caputure.ImageAsPicture());
  }

  // 4. Marchers.
  PlaceMarchersAtStart();

  // 5. Music.
  StartMusic();

  // 6. Window: shown, then above every other window.
  Show();
  if (Window()) Window()->MakeTopmost();

  // The walk cycle is first drawn at the first step: decoded once the background shows.
  Sprites = LoadSpriteFrames();

  // The march draws in the window's buffer: a desktop copy read into it moves out to memory of
  // its own first, a copy the port makes (the display server, where there is one), the
  // capture's image and the display's picture still one.
  if (Pic_Caputure.Image().SharesPixelsWith(Display.Image())) {
    if (platform::SharedPixels copy = app.Os().CopyOfPixels(Pic_Caputure.Image().Held())) {
      Pic_Caputure.TakeImage(std::move(copy));
    } else {
      Pic_Caputure.KeepImageApart();
    }
    Display.SwapPicture(Pic_Caputure.ImageAsPicture());
  }

  // 7. The march begins one interval from now.
  Timer3.SetEnabled(true);
}

void Vostrel_S::PlaceMarchersAtStart() {
  LastMarcher = 3;
  Marchers.assign(static_cast<std::size_t>(LastMarcher) + 1, Marcher{});
  random_.Seed(App().Os().SecondsSinceMidnight());
  const auto direction = Int16Of(FloorWhole(2 * random_.Next()));
  for (std::int16_t i = 0; i <= LastMarcher; ++i) {
    Marcher& marcher = Marchers[i];
    marcher.Frame = 0;
    marcher.Direction = direction;
    const bool leader = i == 0;
    if (direction == kRightward) {
      marcher.X =
          leader ? -kUprightWidth : forms::Sub16(Marchers[i - 1].X, settings_.MarchInterval);
    } else {
      marcher.X = leader ? forms::CInt(Display.Width())
                         : forms::Add16(Marchers[i - 1].X, settings_.MarchInterval);
    }
    marcher.Y = leader
                    ? Int16Of(FloorWhole((Display.Height() - kUprightHeight + 1) * random_.Next()))
                    : Marchers[i - 1].Y;
    marcher.StepX = 8;
    marcher.StepY = 8;
  }
}

void Vostrel_S::Form_Resize() {
  // A screen-saver host may resize the window it gave us; the march follows the new size.
  Display.Move(0, 0, ScaleWidth(), ScaleHeight());
  Pic_Caputure.Move(0, 0, ScaleWidth(), ScaleHeight());
}

void Vostrel_S::Form_Unload(std::int16_t&) {
  // Inside a screen-saver host no key ends the run: the host takes the window away, and the
  // music has to stop with it.
  if (App().DisplayHost()) StopMusic();
}

}  // namespace kel::display
