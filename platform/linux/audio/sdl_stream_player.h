// A file opened as "MPEGVideo": decoded by SDL_mixer and played in its one music slot.
#pragma once

#include <memory>
#include <string_view>

#include "platform/linux/audio/sdl_audio.h"
#include "platform/mci/devices.h"

using Mix_Music = struct _Mix_Music;

namespace kel::platform::audio {

class SdlStreamPlayer final : public mci::StreamPlayer {
 public:
  // nullptr when the mixer cannot read the file; the audio output must be open.
  static std::unique_ptr<SdlStreamPlayer> Load(SdlAudio& audio, std::string_view path);
  ~SdlStreamPlayer() override;

  bool Play(std::optional<std::int64_t> fromMs) override;
  void Stop() override;
  mci::StreamMode Mode() override;

 private:
  SdlStreamPlayer(SdlAudio& audio, Mix_Music* music) : audio_(audio), music_(music) {}
  bool HoldsTheMusicSlot() const { return audio_.musicOwner == this; }

  SdlAudio& audio_;
  Mix_Music* music_;
  double stoppedAtSeconds_ = 0;
};

}  // namespace kel::platform::audio
