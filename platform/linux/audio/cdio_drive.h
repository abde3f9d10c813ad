// The "cdaudio" device's drive: libcdio for the table of contents, libcdio-paranoia to read
// the audio digitally on a reader thread, and the shared audio output to play it.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "platform/linux/audio/cd_sample_ring.h"
#include "platform/linux/audio/sdl_audio.h"
#include "platform/mci/devices.h"

using CdIo_t = struct _CdIo;

namespace kel::platform::audio {

class CdioDrive final : public mci::CdDrive {
 public:
  // The default drive; nullptr when the machine has none.
  static std::unique_ptr<CdioDrive> OpenDefault(SdlAudio& audio);
  // A BIN/CUE image standing in for a drive.
  static std::unique_ptr<CdioDrive> OpenImage(SdlAudio& audio, const std::filesystem::path& cue);

  ~CdioDrive() override;

  std::optional<mci::CdToc> ReadToc() override { return toc_; }
  bool Play(std::int32_t from, std::int32_t to) override;
  void Stop() override;
  mci::CdMode Mode() override;
  std::int32_t Position() override;

 private:
  CdioDrive(SdlAudio& audio, CdIo_t* cdio);

  struct Playback {
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::shared_ptr<CdSampleRing> ring;
    std::jthread reader;
  };

  SdlAudio& audio_;
  // Shared with the reader: one stuck in a bad disc's read past the stop keeps the drive open
  // until its read returns.
  std::shared_ptr<CdIo_t> cdio_;
  std::optional<mci::CdToc> toc_;  // read once, before any reader thread uses the drive
  std::unique_ptr<Playback> playback_;
  // Set once a reader that outlived its stop has ended; until then the drive is not read again.
  std::shared_ptr<std::atomic<bool>> lastReaderEnded_;
  std::int32_t stoppedAt_ = 0;
};

}  // namespace kel::platform::audio
