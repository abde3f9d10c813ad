// The march's random source: uniform numbers in [0, 1), reseeded from the time of day so each
// run (and each turn of the leader) goes its own way. A 24-bit linear congruential generator,
// as small and as good as the march needs.
#pragma once

#include <cstdint>

namespace kel::march {

class RandomSource {
 public:
  void Seed(double timeOfDay);
  double Next();

 private:
  std::uint32_t state_ = 0x50000;
};

}  // namespace kel::march
