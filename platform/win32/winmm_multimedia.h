// The multimedia commands, the looping sound and the wave device count, straight from winmm.
#pragma once

#include "platform/platform.h"

namespace kel::platform::win32 {

// Whether a device was left closing on a thread of its own: the process then ends without
// waiting for the system to unload the media layer, which would wait for that close.
bool DeviceStillClosing();

class WinmmMultimedia final : public Multimedia {
 public:
  MciReply SendCommand(std::string_view command, std::size_t answerCapacity) override;
  std::string ErrorText(std::uint32_t code) override;
  bool PlayLoopingSound(std::string_view path) override;
  void StopSound() override;
  int WaveOutputDeviceCount() override;
};

}  // namespace kel::platform::win32
