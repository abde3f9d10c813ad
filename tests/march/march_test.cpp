#include <set>

#include "march_screen_fixture.h"

namespace kel::march {
namespace {

class MarchTest : public MarchScreenTest {
 protected:
  void SetUp() override { Load(); }
  // The leader and the two after it walk in the middle of the screen; only the last one is near
  // an edge, so only its restart is in question.
  void ColumnInTheMiddle(MarchDirection direction) {
    for (int i = 0; i < 3; ++i) Place(i, 400, 300, direction);
  }
};

struct EdgeCase {
  MarchDirection direction;
  std::int16_t start;  // the last marcher's coordinate along the march, before the step
  bool restarts;
};

TEST_F(MarchTest, EdgeIsTestedOnThePositionJustReached) {
  // W = 1024 and H = 768: restart when W - 50 < X, X < -100, H - 50 < Y, Y < -100.
  const EdgeCase cases[] = {
      {MarchDirection::Rightward, 966, false}, {MarchDirection::Rightward, 967, true},
      {MarchDirection::Leftward, -92, false},  {MarchDirection::Leftward, -93, true},
      {MarchDirection::Downward, 710, false},  {MarchDirection::Downward, 711, true},
      {MarchDirection::Upward, -92, false},    {MarchDirection::Upward, -93, true},
  };
  for (const EdgeCase& c : cases) {
    ColumnInTheMiddle(c.direction);
    const bool horizontal = c.direction <= MarchDirection::Leftward;
    Place(3, horizontal ? c.start : 400, horizontal ? 300 : c.start, c.direction);
    form->OnMarchTick();
    const Marcher& last = form->Marchers[3];
    const Marcher& ahead = form->Marchers[2];
    const std::int16_t along = horizontal ? last.X : last.Y;
    const std::int16_t aheadAlong = horizontal ? ahead.X : ahead.Y;
    const int forward =
        (c.direction == MarchDirection::Rightward || c.direction == MarchDirection::Downward) ? 8
                                                                                              : -8;
    const int behind =
        (c.direction == MarchDirection::Rightward || c.direction == MarchDirection::Downward) ? -75
                                                                                              : 75;
    EXPECT_EQ(along, c.restarts ? aheadAlong + behind : c.start + forward)
        << "direction " << c.direction << " from " << c.start;
  }
}

TEST_F(MarchTest, ARestartedLeaderEntersFromTheEdgeItsDirectionNames) {
  std::set<MarchDirection> seen;
  for (double seed = 0; seed < 200 && seen.size() < 4; ++seed) {
    Load(seed);
    Place(0, 1000, 300, MarchDirection::Rightward);  // leaves the screen at this step
    form->OnMarchTick();
    const Marcher& leader = form->Marchers[0];
    seen.insert(leader.Direction);
    switch (leader.Direction) {
      case MarchDirection::Rightward:
        EXPECT_EQ(leader.X, -200);
        EXPECT_TRUE(leader.Y >= 0 && leader.Y <= 568) << leader.Y;
        break;
      case MarchDirection::Leftward:
        EXPECT_EQ(leader.X, 1024);
        EXPECT_TRUE(leader.Y >= 0 && leader.Y <= 568) << leader.Y;
        break;
      case MarchDirection::Downward:
        EXPECT_EQ(leader.Y, -200);
        EXPECT_TRUE(leader.X >= 0 && leader.X <= 824) << leader.X;
        break;
      case MarchDirection::Upward:
        EXPECT_EQ(leader.Y, 768);
        EXPECT_TRUE(leader.X >= 0 && leader.X <= 824) << leader.X;
        break;
      default:
        ADD_FAILURE() << "direction " << leader.Direction;
    }
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(MarchTest, AFollowerJoinsTheLeadersNewMarchBehindTheOneBeforeIt) {
  struct Case {
    MarchDirection leaderDirection;
    std::int16_t expectedX, expectedY;  // follower 1 after the step
  };
  // The leader at (300, 200) moves first; follower 1 then leaves the right edge.
  const Case cases[] = {
      {MarchDirection::Rightward, 308 - 75, 200},
      {MarchDirection::Leftward, 292 + 75, 200},
      {MarchDirection::Downward, 300, 208 - 75},  // the leader's column, not its own
      {MarchDirection::Upward, 300, 192 + 75},
  };
  for (const Case& c : cases) {
    Place(0, 300, 200, c.leaderDirection);
    Place(1, 1000, 500, MarchDirection::Rightward);
    Place(2, -1000, 500, MarchDirection::Rightward);
    Place(3, -1000, 500, MarchDirection::Rightward);
    form->OnMarchTick();
    const Marcher& follower = form->Marchers[1];
    EXPECT_EQ(follower.Direction, c.leaderDirection);
    EXPECT_EQ(follower.X, c.expectedX) << "leader direction " << c.leaderDirection;
    EXPECT_EQ(follower.Y, c.expectedY) << "leader direction " << c.leaderDirection;
  }
}

TEST_F(MarchTest, WithIntervalZeroRestartedFollowersLandOnTheMarcherBeforeThem) {
  settings.MarchInterval = 0;
  Place(0, 300, 200, MarchDirection::Downward);
  for (int i = 1; i < 4; ++i) Place(i, 1000, 500, MarchDirection::Rightward);
  form->OnMarchTick();
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(form->Marchers[i].X, 300);
    EXPECT_EQ(form->Marchers[i].Y, 208);
  }
}

TEST_F(MarchTest, AnOverflowSkipsOnlyItsStatement) {
  // Follower 1 restarts downward behind a leader so far up that Y - interval overflows: the
  // restart is abandoned after taking the direction, and the step goes on.
  Place(0, 300, -32760, MarchDirection::Downward);
  Place(1, 1000, 500, MarchDirection::Rightward);
  Place(2, 400, 300, MarchDirection::Leftward);
  Place(3, 32765, 300, MarchDirection::Rightward);  // its move overflows; it stays, then restarts
  form->OnMarchTick();
  EXPECT_EQ(form->Marchers[0].Y, -32752);
  EXPECT_EQ(form->Marchers[1].Direction, MarchDirection::Downward);
  EXPECT_EQ(form->Marchers[1].X, 1008);
  EXPECT_EQ(form->Marchers[1].Y, 500);
  EXPECT_EQ(form->Marchers[2].X, 392);
  EXPECT_EQ(form->Marchers[3].Direction, MarchDirection::Downward);
  for (const Marcher& m : form->Marchers) EXPECT_EQ(m.Frame, 1);
}

TEST_F(MarchTest, ARestartedFollowerIsDrawnAsItsOldDirectionDrawsInTheStepItTurns) {
  form->Sprites = NumberedSprites();
  Place(0, 400, 300, MarchDirection::Downward);    // moves to Y 308 and is drawn lying, 200 x 151
  Place(1, 1000, 500, MarchDirection::Rightward);  // leaves the right edge, restarts at (400, 233)
  Place(2, -1000, 0, MarchDirection::Rightward);
  Place(3, -1000, 0, MarchDirection::Rightward);
  form->OnMarchTick();
  ASSERT_EQ(form->Marchers[1].Direction, MarchDirection::Downward);
  ASSERT_EQ(form->Marchers[1].X, 400);
  ASSERT_EQ(form->Marchers[1].Y, 233);
  // Above the leader the follower shows as an upright picture, 151 wide, not a lying one.
  const forms::Surface& image = form->Display.Image();
  EXPECT_EQ(image.At(400 + 150, 240), 1u);
  EXPECT_EQ(image.At(400 + 151, 240), 0x404040u);
  EXPECT_EQ(image.At(400 + 199, 240), 0x404040u);
}

TEST_F(MarchTest, ElementsRunOneToTwentyFiveAndAgainNeverZero) {
  form->Sprites = NumberedSprites();
  form->LastMarcher = 0;
  Place(0, 100, 100, MarchDirection::Rightward);
  std::vector<int> drawn;
  for (int step = 0; step < 30; ++step) {
    form->OnMarchTick();
    const Marcher& leader = form->Marchers[0];
    drawn.push_back(static_cast<int>(form->Display.Image().At(leader.X + 5, leader.Y + 5)));
  }
  std::vector<int> expected;
  for (int step = 0; step < 30; ++step) expected.push_back(step % 25 + 1);
  EXPECT_EQ(drawn, expected);
}

}  // namespace
}  // namespace kel::march
