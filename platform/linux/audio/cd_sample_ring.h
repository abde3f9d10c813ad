// CD audio on its way from the reader thread to the audio thread: a bounded ring of
// interleaved 16-bit stereo samples. The reader waits while it is full; the audio thread
// never waits and simply plays less when the reader falls behind.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/linux/audio/sdl_audio.h"

namespace kel::platform::audio {

class CdSampleRing final : public MixSource {
 public:
  explicit CdSampleRing(std::size_t capacitySamples);

  // Reader side. Push waits for room; false once the ring was cancelled.
  bool Push(std::span<const std::int16_t> samples);
  void FinishInput();
  void Cancel();

  // Audio side: adds what is there, clipped to 16 bits.
  void MixInto(std::span<std::int16_t> out) override;

  // Samples that reached the output so far.
  std::int64_t Played() const;
  // The reader is done and everything it read has been played.
  bool Drained() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable room_;
  std::vector<std::int16_t> samples_;
  std::size_t head_ = 0;  // next sample to play
  std::size_t size_ = 0;
  std::int64_t played_ = 0;
  bool finished_ = false;
  bool cancelled_ = false;
};

}  // namespace kel::platform::audio
