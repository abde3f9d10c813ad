// A display form on the headless port, loaded as the run would load it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "forms/runtime.h"
#include "march/march_screen.h"
#include "platform/headless/headless_platform.h"

namespace kel::march {

// Directions in failure messages, by their number.
inline std::ostream& operator<<(std::ostream& out, MarchDirection direction) {
  return out << static_cast<int>(direction);
}

// Sprites that show which element was drawn: element k is a solid block of colour k, with a
// mask that cuts the whole rectangle.
inline SpriteFrames NumberedSprites() {
  SpriteFrames frames;
  for (int k = 1; k <= kSpriteElements; ++k) {
    frames.Mask[k] = forms::MakePicture(forms::Surface(151, 200, 0));
    frames.Master[k] =
        forms::MakePicture(forms::Surface(151, 200, static_cast<platform::Pixel>(k)));
    frames.Mask_y[k] = forms::MakePicture(forms::Surface(200, 151, 0));
    frames.Master_y[k] =
        forms::MakePicture(forms::Surface(200, 151, static_cast<platform::Pixel>(k)));
  }
  return frames;
}

class MarchScreenTest : public ::testing::Test {
 protected:
  explicit MarchScreenTest(platform::PixelSize screen = {1024, 768}) : os(screen) {
    settings.MarchInterval = 75;
    settings.BackKind = settings::BackgroundKind::Colour;
    settings.BackColor = 0x404040;
  }

  // Loads a fresh display form with the time of day that seeds its random source.
  MarchScreen& Load(double timeOfDay = 1000.0) {
    os.SetTimeOfDay(timeOfDay);
    form.reset();  // the old form goes before the runtime it lives in
    runtime = std::make_unique<forms::Runtime>(os);
    form = std::make_unique<MarchScreen>(*runtime, settings, cursorCount);
    runtime->Dispatch([&] { form->Load(); });
    return *form;
  }

  void Place(int i, std::int16_t x, std::int16_t y, MarchDirection direction) {
    Marcher& m = form->Marchers.at(i);
    m.X = x;
    m.Y = y;
    m.Direction = direction;
  }

  platform::headless::HeadlessPlatform os;
  settings::Settings settings;
  std::int32_t cursorCount = 0;
  std::unique_ptr<forms::Runtime> runtime;
  std::unique_ptr<MarchScreen> form;
};

}  // namespace kel::march
