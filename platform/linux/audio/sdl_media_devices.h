// The Linux devices behind the command-string interpreter: the default CD drive (or an image
// standing in for it), and SDL_mixer streams for files opened as "MPEGVideo" and for the
// looping sound. Files are never read whole: both kinds take the mixer's one music slot, the
// later start taking it from the earlier (the program plays one file at a time).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/linux/audio/sdl_audio.h"
#include "platform/mci/devices.h"

using Mix_Music = struct _Mix_Music;

namespace kel::platform::audio {

class SdlMediaDevices final : public mci::MediaDevices {
 public:
  // With a cue sheet the CD device plays that image instead of the default drive.
  explicit SdlMediaDevices(std::optional<std::filesystem::path> cdImage = std::nullopt);
  ~SdlMediaDevices() override;

  bool AudioOutputAvailable() override { return audio_.Open(); }
  std::unique_ptr<mci::CdDrive> OpenCdDrive() override;
  std::unique_ptr<mci::StreamPlayer> OpenStream(std::string_view path) override;
  bool PlayLoopingSound(std::string_view path) override;
  void StopSound() override;

 private:
  SdlAudio audio_;
  std::optional<std::filesystem::path> cdImage_;
  Mix_Music* loopingSound_ = nullptr;
};

}  // namespace kel::platform::audio
