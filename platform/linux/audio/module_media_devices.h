// The audio devices from the audio module, which is loaded the first time music is asked for.
// Without the module (or any of the libraries it needs) there is no sound, as without a sound
// device, and the march goes on.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/mci/devices.h"

namespace kel::platform::audio {

class ModuleMediaDevices final : public mci::MediaDevices {
 public:
  explicit ModuleMediaDevices(std::optional<std::filesystem::path> cdImage = std::nullopt);
  // Closes the sound output, waiting a bounded time.
  ~ModuleMediaDevices() override;

  bool AudioOutputAvailable() override;
  std::unique_ptr<mci::CdDrive> OpenCdDrive() override;
  std::unique_ptr<mci::StreamPlayer> OpenStream(std::string_view path) override;
  bool PlayLoopingSound(std::string_view path) override;
  void StopSound() override;

 private:
  // The module's devices, loaded on the first call; null when they cannot be had.
  mci::MediaDevices* Loaded();

  std::optional<std::filesystem::path> cdImage_;
  std::unique_ptr<mci::MediaDevices> devices_;
  bool tried_ = false;
};

}  // namespace kel::platform::audio
