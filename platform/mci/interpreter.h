// Our own interpreter of multimedia command strings, over devices a port supplies. It knows
// the CD audio device "cdaudio" and files opened with "type MPEGVideo" under an alias, and
// answers every other command with an error code.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mci/cd_audio_device.h"
#include "platform/mci/devices.h"
#include "platform/mci/mci_errors.h"
#include "platform/platform.h"

namespace kel::platform::mci {

class MciInterpreter final : public Multimedia {
 public:
  explicit MciInterpreter(std::unique_ptr<MediaDevices> devices);
  ~MciInterpreter() override;

  MciReply SendCommand(std::string_view command, std::size_t answerCapacity) override;
  std::string ErrorText(std::uint32_t code) override;
  bool PlayLoopingSound(std::string_view path) override;
  void StopSound() override;
  int WaveOutputDeviceCount() override;

 private:
  CommandResult Run(const std::vector<std::string>& words);
  CommandResult Open(const std::vector<std::string>& words);
  CommandResult OpenCdAudio();
  CommandResult OpenStream(const std::vector<std::string>& words);
  CommandResult RunStream(StreamPlayer& stream, const std::vector<std::string>& words);

  std::unique_ptr<MediaDevices> devices_;
  std::optional<CdAudioDevice> cd_;
  std::map<std::string, std::unique_ptr<StreamPlayer>> streams_;  // by lower-case alias
};

}  // namespace kel::platform::mci
