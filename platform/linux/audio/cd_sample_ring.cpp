/*
 * Push copies as much as fits and waits on room_ for the rest. MixInto takes samples from head_,
 * frees room and wakes one pusher. Cancel wakes every waiter so that Push returns false. Drained
 * needs both FinishInput and an empty ring.
 */
#include "platform/linux/audio/cd_sample_ring.h"

#include <algorithm>

namespace kel::platform::audio {

CdSampleRing::CdSampleRing(std::size_t capacitySamples) : samples_(capacitySamples) {}

bool CdSampleRing::Push(std::span<const std::int16_t> samples) {
  while (!samples.empty()) {
    std::unique_lock lock(mutex_);
    // Push waits only while the ring is full: with capacity 8 holding 6, pushing 5 writes 2 and
    // then waits for MixInto to free more.
    room_.wait(lock, [&] { return cancelled_ || size_ < samples_.size(); });
    if (cancelled_) return false;
    const std::size_t count = std::min(samples.size(), samples_.size() - size_);
    for (std::size_t i = 0; i < count; ++i) {
      samples_[(head_ + size_ + i) % samples_.size()] = samples[i];
    }
    size_ += count;
    samples = samples.subspan(count);
  }
  return true;
}

void CdSampleRing::FinishInput() {
  std::lock_guard lock(mutex_);
  finished_ = true;
}

void CdSampleRing::Cancel() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  room_.notify_all();
}

void CdSampleRing::MixInto(std::span<std::int16_t> out) {
  {
    std::lock_guard lock(mutex_);
    const std::size_t count = std::min(out.size(), size_);
    for (std::size_t i = 0; i < count; ++i) {
      // Sums are clipped, so 30000 + 10000 = 40000 becomes 32767; when fewer samples are queued
      // than out holds, the rest of out is left as it was.
      const int sum = out[i] + samples_[(head_ + i) % samples_.size()];
      out[i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }
    head_ = (head_ + count) % samples_.size();
    size_ -= count;
    played_ += static_cast<std::int64_t>(count);
  }
  room_.notify_one();
}

std::int64_t CdSampleRing::Played() const {
  std::lock_guard lock(mutex_);
  return played_;
}

bool CdSampleRing::Drained() const {
  std::lock_guard lock(mutex_);
  return finished_ && size_ == 0;
}

}  // namespace kel::platform::audio
