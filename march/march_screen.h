// MarchScreen, the full-screen display: a frozen desktop (or a colour) with four skeletons
// marching over it, until a key or a click ends the run.
#pragma once

#include <cstdint>
#include <vector>

#include "forms/form.h"
#include "forms/picture_box.h"
#include "forms/runtime.h"
#include "forms/timer.h"
#include "march/marcher.h"
#include "march/random_source.h"
#include "march/sprites.h"
#include "music/background_music.h"
#include "settings/settings.h"

namespace kel::march {

class MarchScreen : public forms::Form {
 public:
  // `cursorCount` is the pointer display count kept by the start-up code; the run hands it back.
  MarchScreen(forms::Runtime& runtime, settings::Settings& settings, std::int32_t& cursorCount);

  void OnLoad() override;
  void OnFormKeyDown(std::int16_t keyCode, std::int16_t shift) override;
  void OnResize() override;
  void OnUnload(std::int16_t& cancel) override;
  void OnDisplayClick();
  void OnMp3PollTick();
  void OnDiscPollTick();
  void OnMarchTick();
  // Ends the program; never returns to its caller.
  [[noreturn]] void EndRun();

  forms::PictureBox Display;
  forms::PictureBox DesktopCopy;
  forms::Timer Mp3PollTimer;   // the MP3 poll
  forms::Timer DiscPollTimer;  // the audio-CD poll
  forms::Timer MarchTimer;     // one step of the march

  SpriteFrames Sprites;  // the walk cycle: Mask, Master, Mask_y, Master_y
  std::vector<Marcher> Marchers;
  std::int16_t LastMarcher = 0;

  music::BackgroundMusic& Bgm() { return bgm_; }
  const settings::Settings& Settings() const { return settings_; }

 protected:
  platform::WindowSpec WindowSpecification() const override;

 private:
  void RestartMarcher(std::int16_t i);
  void ShowBackgroundColour();
  void PlaceMarchersAtStart();
  // The mask, then the master, of the marcher's current element, as `direction` draws them.
  void DrawMarcher(const Marcher& marcher, MarchDirection direction);
  // Music at the start and the end of the run.
  void StartMusic();
  void StopMusic();

  settings::Settings& settings_;
  std::int32_t& cursorCount_;
  RandomSource random_;
  music::BackgroundMusic bgm_;
};

}  // namespace kel::march
