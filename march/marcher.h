// One marching skeleton, and the table of the four ways it can march. Every place, step and
// frame is a 16-bit signed number and all arithmetic on them is checked: a result out of range
// is a failure, as it always was.
#pragma once

#include <cstdint>

namespace kel::march {

// The numbers are the draw of the random source that picks a direction (0 to 3).
enum class MarchDirection : std::int16_t { Rightward = 0, Leftward = 1, Downward = 2, Upward = 3 };

struct Marcher {
  std::int16_t Frame = 0;  // sprite element drawn at the next step; 1 to 25 while drawing
  std::int16_t X = 0;      // left edge of the picture on the display
  std::int16_t Y = 0;      // top edge of the picture on the display
  std::int16_t StepX = 0;  // pixels per step when marching right or left
  std::int16_t StepY = 0;  // pixels per step when marching down or up
  MarchDirection Direction = MarchDirection::Rightward;
};

// How a marcher goes in one direction: the coordinate it changes and by which step, the one it
// keeps, the edge past which it restarts, and how its picture is drawn (which set, which way
// round).
struct Heading {
  std::int16_t Marcher::*position;
  std::int16_t Marcher::*step;
  std::int16_t Marcher::*across;  // the coordinate the column shares
  bool forward;                   // the position grows: the far edge is the one it leaves by
  bool lying;                     // the quarter-turned set, Mask_y and Master_y
  bool mirrorX;                   // drawn right to left, by a negative width
  bool mirrorY;                   // drawn bottom to top, by a negative height
};

// The direction a draw of the random source (0 up to 1) picks among the first `ways` of them.
MarchDirection DrawnDirection(double draw, int ways);

// Nothing for a direction outside the table: such a marcher neither moves nor draws.
const Heading* HeadingOf(MarchDirection direction);

// A follower takes the leader's direction and line, one interval behind the marcher ahead of
// it. A direction outside the table leaves its place as it was.
void FollowBehind(Marcher& follower, const Marcher& ahead, const Marcher& leader,
                  std::int16_t interval);

}  // namespace kel::march
