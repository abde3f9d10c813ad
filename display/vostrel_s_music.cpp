// The music of the run: started by Form_Load, polled by Timer1 (MP3) and Timer2 (audio CD),
// stopped by EndRun.
#include "display/vostrel_s.h"
#include "forms/guarded.h"

namespace kel::display {

// Form_Load step 5. Unguarded like the rest of Form_Load; music that cannot start is silent
// by itself, so nothing here fails in practice.
void Vostrel_S::StartMusic() {
  if (settings_.BgmKind == 1) {
    bgm_.CdOpen();
    Timer2.SetEnabled(true);  // playback begins at the first poll
  } else if (settings_.BgmKind == 2) {
    const std::string ending = music::BgmFileEnding(settings_.BgmFile);
    if (ending == "WAV") bgm_.WavPlay();
    if (ending == "MP3") {
      bgm_.Mp3OpenPlay();
      Timer1.SetEnabled(true);
    }
  }
}

// EndRun steps 2 and 3, every statement guarded. A CD whose poll has stopped is not touched.
void Vostrel_S::StopMusic() {
  using forms::ResumeNext;
  if (Timer2.Enabled()) {
    ResumeNext([&] { Timer2.SetEnabled(false); });
    ResumeNext([&] { bgm_.CdClose(); });
  }
  if (settings_.BgmKind == 2) {
    const std::string ending = music::BgmFileEnding(settings_.BgmFile);
    if (ending == "WAV") ResumeNext([&] { bgm_.WavStop(); });
    if (ending == "MP3") {
      ResumeNext([&] { bgm_.Mp3Close(); });
      ResumeNext([&] { Timer1.SetEnabled(false); });
    }
  }
}

void Vostrel_S::Timer1_Timer() {
  bgm_.Mp3Poll();
}

// The poll decides whether it runs again: a disc that cannot be queried stops it for good.
void Vostrel_S::Timer2_Timer() {
  bgm_.CdPoll();
  Timer2.SetEnabled(bgm_.CdPollContinue != 0);
}

}  // namespace kel::display
