// The vertical two-vertex gradient fill: the rectangle the two vertices span is filled row by
// row, the top row in vertex 0's colour and the bottom row in vertex 1's, every channel linear
// in between. Channels are 16 bits with the 8-bit value in the high byte.
#pragma once

#include <cstdint>

#include "forms/surface.h"

namespace kel::forms {

struct TriVertex {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint16_t Red = 0;
  std::uint16_t Green = 0;
  std::uint16_t Blue = 0;
  std::uint16_t Alpha = 0;
};

// The rectangle runs from the smaller to the larger coordinate of the two, the larger one
// excluded. Returns false when it is empty.
bool GradientFillVertical(Surface& target, const TriVertex& vertex0, const TriVertex& vertex1);

}  // namespace kel::forms
