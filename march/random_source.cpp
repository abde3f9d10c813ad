#include "march/random_source.h"

#include <cstring>

namespace kel::march {

void RandomSource::Seed(double timeOfDay) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &timeOfDay, sizeof bits);
  // Fold every bit of the time in, so seeds a fraction of a second apart differ.
  bits ^= bits >> 29;
  bits *= 0xBF58476D1CE4E5B9ULL;
  bits ^= bits >> 32;
  state_ = static_cast<std::uint32_t>(bits) & 0xFFFFFF;
}

double RandomSource::Next() {
  state_ = (state_ * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return static_cast<double>(state_) / 16777216.0;
}

}  // namespace kel::march
