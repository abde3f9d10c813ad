// One marching skeleton. Every field is a 16-bit signed number and all arithmetic on them is
// checked: a result out of range is a failure, as it always was.
#pragma once

#include <cstdint>

namespace kel::display {

enum Direction : std::int16_t { kRightward = 0, kLeftward = 1, kDownward = 2, kUpward = 3 };

struct Marcher {
  std::int16_t Frame = 0;  // sprite element drawn at the next step; 1 to 25 while drawing
  std::int16_t X = 0;      // left edge of the picture on the display
  std::int16_t Y = 0;      // top edge of the picture on the display
  std::int16_t StepX = 0;  // pixels per step when marching right or left
  std::int16_t StepY = 0;  // pixels per step when marching down or up
  std::int16_t Direction = kRightward;
};

}  // namespace kel::display
