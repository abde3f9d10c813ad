// The walk cycle: 25 upright pictures with their masks, and the same turned a quarter turn
// clockwise for marching down or up. Elements run 1 to 25; element 25 repeats element 24.
#pragma once

#include <array>

#include "forms/picture.h"

namespace kel::march {

inline constexpr int kSpriteElements = 25;
inline constexpr int kUprightWidth = 151;
inline constexpr int kUprightHeight = 200;

struct SpriteFrames {
  // Index 0 is unused: the cycle numbers its elements from 1.
  std::array<forms::Picture, kSpriteElements + 1> Mask, Master, Mask_y, Master_y;

  bool Complete() const;
};

// Loads the frames embedded in the program; elements that are missing stay empty.
SpriteFrames LoadSpriteFrames();

}  // namespace kel::march
