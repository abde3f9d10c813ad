/*
 * Maps a random draw to a direction, looks up how each direction moves and draws, and places a
 * follower behind the marcher ahead of it on the leader's column.
 */
#include "march/marcher.h"

#include <iterator>

#include "classic_rules/numbers.h"

namespace kel::march {

namespace {

// Rows follow the enum's values. The columns are position, step, across, forward, lying, mirrorX
// and mirrorY.
constexpr Heading kHeadings[] = {
    {&Marcher::X, &Marcher::StepX, &Marcher::Y, true, false, false, false},  // Rightward
    {&Marcher::X, &Marcher::StepX, &Marcher::Y, false, false, true, false},  // Leftward
    {&Marcher::Y, &Marcher::StepY, &Marcher::X, true, true, false, false},   // Downward
    {&Marcher::Y, &Marcher::StepY, &Marcher::X, false, true, true, true},    // Upward
};

}  // namespace

MarchDirection DrawnDirection(double draw, int ways) {
  // Takes the floor of ways times the draw: with 4 ways, a draw of 0.6 gives 2, Downward; with 2
  // ways, only Rightward or Leftward can come out.
  return static_cast<MarchDirection>(
      classic_rules::Int16Of(classic_rules::FloorWhole(ways * draw)));
}

const Heading* HeadingOf(MarchDirection direction) {
  const auto row = static_cast<std::size_t>(direction);
  if (row >= std::size(kHeadings)) return nullptr;
  return &kHeadings[row];
}

void FollowBehind(Marcher& follower, const Marcher& ahead, const Marcher& leader,
                  std::int16_t interval) {
  follower.Direction = leader.Direction;
  const Heading* heading = HeadingOf(follower.Direction);
  if (!heading) return;
  // Behind is against the march: left of a marcher going right, below one going up.
  const std::int16_t aheadAt = ahead.*heading->position;
  // Going forward, behind means a smaller position: a marcher ahead at X 100 with an interval of
  // 60 puts the follower at 40.
  follower.*heading->position = heading->forward ? classic_rules::Sub16(aheadAt, interval)
                                                 : classic_rules::Add16(aheadAt, interval);
  follower.*heading->across = leader.*heading->across;
}

}  // namespace kel::march
