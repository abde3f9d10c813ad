// The multimedia commands, the looping sound and the wave device count, straight from winmm.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace kel::platform::win32 {

// Whether a device was left closing on the devices' thread: the process then ends without
// waiting for the system to unload the media layer, which would wait for that close.
bool DeviceStillClosing();

class MediaThread;

// The devices live on a thread of their own (media_thread.h): a close that hangs is given up
// after a short wait.
class WinmmMultimedia final : public Multimedia {
 public:
  WinmmMultimedia();
  ~WinmmMultimedia() override;
  WinmmMultimedia(const WinmmMultimedia&) = delete;
  WinmmMultimedia& operator=(const WinmmMultimedia&) = delete;

  MciReply SendCommand(std::string_view command, std::size_t answerCapacity) override;
  std::string ErrorText(std::uint32_t code) override;
  bool PlayLoopingSound(std::string_view path) override;
  void StopSound() override;
  int WaveOutputDeviceCount() override;

 private:
  std::unique_ptr<MediaThread> devices_;
};

}  // namespace kel::platform::win32
