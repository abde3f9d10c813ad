// The Linux devices behind the command-string interpreter: the default CD drive (or an image
// standing in for it), SDL_mixer streams, and SDL_mixer's channels for the looping sound.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/linux/audio/sdl_audio.h"
#include "platform/mci/devices.h"

struct Mix_Chunk;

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
  Mix_Chunk* loopingSound_ = nullptr;
};

}  // namespace kel::platform::audio
