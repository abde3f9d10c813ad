// The one audio output of the process: SDL's audio opened through SDL_mixer on first use, at
// the CD's own rate and format (44.1 kHz, stereo, 16 bits) so CD sectors mix in unconverted.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

namespace kel::platform::audio {

// Something added to every buffer after the mixer's own music and sounds.
class MixSource {
 public:
  virtual ~MixSource() = default;
  // Called on the audio thread; adds interleaved stereo samples to `out`.
  virtual void MixInto(std::span<std::int16_t> out) = 0;
};

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the output on the first call; later calls give the first outcome again, so a
  // machine without sound is asked only once.
  bool Open();

  // The source mixed in after the mixer; once this returns, the old one is no longer used.
  void SetExtraSource(std::shared_ptr<MixSource> source);

  // Which stream player holds the mixer's one music slot (touched on the program's thread).
  const void* musicOwner = nullptr;

 private:
  static void PostMix(void* self, std::uint8_t* stream, int length);

  std::optional<bool> opened_;
  std::mutex sourceMutex_;
  std::shared_ptr<MixSource> source_;
};

}  // namespace kel::platform::audio
