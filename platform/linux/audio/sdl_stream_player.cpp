#include "platform/linux/audio/sdl_stream_player.h"
#include "platform/linux/audio/music_file.h"

#include <SDL_mixer.h>

#include <string>

namespace kel::platform::audio {

std::unique_ptr<SdlStreamPlayer> SdlStreamPlayer::Load(SdlAudio& audio, std::string_view path) {
  Mix_Music* music = LoadMusicFile(path);
  if (music == nullptr) return nullptr;
  return std::unique_ptr<SdlStreamPlayer>(new SdlStreamPlayer(audio, music));
}

SdlStreamPlayer::~SdlStreamPlayer() {
  Stop();
  Mix_FreeMusic(music_);
}

bool SdlStreamPlayer::Play(std::optional<std::int64_t> fromMs) {
  if (!fromMs && Mode() == mci::StreamMode::Playing) return true;
  const double start = fromMs ? static_cast<double>(*fromMs) / 1000.0 : stoppedAtSeconds_;
  if (Mix_PlayMusic(music_, 0) != 0) return false;  // 0: once through, no loop
  audio_.musicOwner = this;
  stoppedAtSeconds_ = 0;
  if (start > 0) Mix_SetMusicPosition(start);
  return true;
}

void SdlStreamPlayer::Stop() {
  if (!HoldsTheMusicSlot()) return;
  // A stream stopped midway goes on from there at the next plain play; one that has ended
  // starts over.
  const bool stillGoing = Mix_PlayingMusic() != 0;
  const double position = Mix_GetMusicPosition(music_);
  stoppedAtSeconds_ = stillGoing && position > 0 ? position : 0;
  Mix_HaltMusic();
  audio_.musicOwner = nullptr;
}

mci::StreamMode SdlStreamPlayer::Mode() {
  if (!HoldsTheMusicSlot()) return mci::StreamMode::Stopped;
  // The mixer counts a paused song as playing, so ask about the pause first.
  if (Mix_PausedMusic() != 0) return mci::StreamMode::Paused;
  if (Mix_PlayingMusic() != 0) return mci::StreamMode::Playing;
  return mci::StreamMode::Stopped;
}

}  // namespace kel::platform::audio
