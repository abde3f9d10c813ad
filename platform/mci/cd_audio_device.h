// The "cdaudio" device once it is open: the drive, the disc's table of contents as read at
// opening, and the time format positions are read and written in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mci/cd_time.h"
#include "platform/mci/devices.h"
#include "platform/mci/mci_errors.h"

namespace kel::platform::mci {

class CdAudioDevice {
 public:
  CdAudioDevice(std::unique_ptr<CdDrive> drive, CdToc toc);
  ~CdAudioDevice();
  CdAudioDevice(const CdAudioDevice&) = delete;
  CdAudioDevice& operator=(const CdAudioDevice&) = delete;

  // Runs "set", "status", "play" or "stop"; words[1] is the device name.
  CommandResult Run(const std::vector<std::string>& words);

 private:
  CommandResult Set(const std::vector<std::string>& words);
  CommandResult Status(const std::vector<std::string>& words);
  CommandResult Play(const std::vector<std::string>& words);
  bool DiscReady();
  // Where the audio that starts at `from` ends: at a data track or at the end of the disc.
  std::int32_t EndOfAudioFrom(std::int32_t from) const;
  std::int32_t FirstAudioSector() const;

  std::unique_ptr<CdDrive> drive_;
  CdToc toc_;
  CdTimeFormat format_ = CdTimeFormat::Msf;
};

}  // namespace kel::platform::mci
