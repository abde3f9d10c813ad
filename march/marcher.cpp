#include "march/marcher.h"

#include "classic_rules/numbers.h"

namespace kel::march {

namespace {

constexpr Heading kHeadings[] = {
    {&Marcher::X, &Marcher::StepX, &Marcher::Y, true, false, false, false},  // kRightward
    {&Marcher::X, &Marcher::StepX, &Marcher::Y, false, false, true, false},  // kLeftward
    {&Marcher::Y, &Marcher::StepY, &Marcher::X, true, true, false, false},   // kDownward
    {&Marcher::Y, &Marcher::StepY, &Marcher::X, false, true, true, true},    // kUpward
};

}  // namespace

const Heading* HeadingOf(std::int16_t direction) {
  if (direction < kRightward || direction > kUpward) return nullptr;
  return &kHeadings[direction];
}

void FollowBehind(Marcher& follower, const Marcher& ahead, const Marcher& leader,
                  std::int16_t interval) {
  follower.Direction = leader.Direction;
  const Heading* heading = HeadingOf(follower.Direction);
  if (!heading) return;
  // Behind is against the march: left of a marcher going right, below one going up.
  const std::int16_t aheadAt = ahead.*heading->position;
  follower.*heading->position = heading->forward ? classic_rules::Sub16(aheadAt, interval)
                                                 : classic_rules::Add16(aheadAt, interval);
  follower.*heading->across = leader.*heading->across;
}

}  // namespace kel::march
