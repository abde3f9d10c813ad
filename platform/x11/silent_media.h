// Multimedia for a build without the audio devices: every command fails as a missing
// device does, so the march runs without music.
#pragma once

#include "platform/platform.h"

namespace kel::platform::x11 {

class SilentMedia final : public Multimedia {
 public:
  MciReply SendCommand(std::string_view, std::size_t) override { return {kNoDevice, {}}; }
  std::string ErrorText(std::uint32_t) override { return "No multimedia device is available."; }
  bool PlayLoopingSound(std::string_view) override { return false; }
  void StopSound() override {}
  int WaveOutputDeviceCount() override { return 0; }

 private:
  static constexpr std::uint32_t kNoDevice = 263;  // the "no such device" error
};

}  // namespace kel::platform::x11
