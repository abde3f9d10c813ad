// The multimedia commands, the looping sound and the wave device count, straight from winmm.
#pragma once

#include "platform/platform.h"

namespace kel::platform::win32 {

class WinmmMultimedia final : public Multimedia {
 public:
  MciReply SendCommand(std::string_view command, std::size_t answerCapacity) override;
  std::string ErrorText(std::uint32_t code) override;
  bool PlayLoopingSound(std::string_view path) override;
  void StopSound() override;
  int WaveOutputDeviceCount() override;
};

}  // namespace kel::platform::win32
