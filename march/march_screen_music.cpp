// The music of the run: started by OnLoad, polled by Mp3PollTimer (MP3) and DiscPollTimer (audio
// CD), stopped by EndRun.
#include "classic_rules/guarded.h"
#include "march/march_screen.h"

namespace kel::march {

// Part of OnLoad, and unguarded like the rest of it; music that cannot start is silent
// by itself, so nothing here fails in practice.
void MarchScreen::StartMusic() {
  if (settings_.BgmKind == settings::MusicKind::AudioCd) {
    bgm_.CdOpen();
    DiscPollTimer.SetEnabled(true);  // playback begins at the first poll
  } else if (settings_.BgmKind == settings::MusicKind::MusicFile) {
    const std::string ending = music::BgmFileEnding(settings_.BgmFile);
    if (ending == "WAV") bgm_.WavPlay();
    if (ending == "MP3") {
      bgm_.Mp3OpenPlay();
      Mp3PollTimer.SetEnabled(true);
    }
  }
}

// Part of EndRun: a device that fails to stop is passed over. A CD whose poll has stopped is not
// touched.
void MarchScreen::StopMusic() {
  using classic_rules::ResumeNext;
  // The devices are the port's.
  if (DiscPollTimer.Enabled()) {
    DiscPollTimer.SetEnabled(false);
    ResumeNext([&] { bgm_.CdClose(); });
  }
  if (settings_.BgmKind == settings::MusicKind::MusicFile) {
    const std::string ending = music::BgmFileEnding(settings_.BgmFile);
    if (ending == "WAV") ResumeNext([&] { bgm_.WavStop(); });
    if (ending == "MP3") {
      ResumeNext([&] { bgm_.Mp3Close(); });
      Mp3PollTimer.SetEnabled(false);
    }
  }
}

void MarchScreen::OnMp3PollTick() {
  bgm_.Mp3Poll();
}

// The poll decides whether it runs again: a disc that cannot be queried stops it for good.
void MarchScreen::OnDiscPollTick() {
  bgm_.CdPoll();
  DiscPollTimer.SetEnabled(bgm_.CdPollContinues);
}

}  // namespace kel::march
