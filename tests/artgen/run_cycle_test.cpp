// The run cycle's poses against the measured running kinematics they are drawn from.
#include <gtest/gtest.h>

#include <string>

#include "run_cycle_reference.h"
#include "skeleton_pose.h"

namespace artgen {
namespace {

using reference::JointAngles;

void ExpectWithinEightDegrees(const JointAngles& drawn, const JointAngles& measured,
                              const std::string& where) {
  constexpr double kTolerance = 8;
  EXPECT_NEAR(drawn.hip, measured.hip, kTolerance) << where << " hip";
  EXPECT_NEAR(drawn.knee, measured.knee, kTolerance) << where << " knee";
  EXPECT_NEAR(drawn.ankle, measured.ankle, kTolerance) << where << " ankle";
  EXPECT_NEAR(drawn.shoulder, measured.shoulder, kTolerance) << where << " shoulder";
  EXPECT_NEAR(drawn.elbow, measured.elbow, kTolerance) << where << " elbow";
}

TEST(RunCycle, EveryPhaseFollowsTheMeasuredAnglesWithTheSidesHalfACycleApart) {
  const auto poses = runCycle();
  for (int k = 0; k < kPhases; ++k) {
    const Pose& p = poses[k];
    const std::string phase = "phase " + std::to_string(k + 1);
    // Facing right, the runner's right side is the far one.
    ExpectWithinEightDegrees(reference::anglesOf(p, p.farLeg, p.farArm), reference::rightSide(k),
                             phase + " right");
    ExpectWithinEightDegrees(reference::anglesOf(p, p.nearLeg, p.nearArm), reference::leftSide(k),
                             phase + " left");
  }
}

TEST(RunCycle, EachArmSwingsAgainstItsLeg) {
  // Whenever the legs are well apart, the arm of the forward leg is the one further back.
  const auto poses = runCycle();
  int apart = 0;
  for (int k = 0; k < kPhases; ++k) {
    const Pose& p = poses[k];
    const JointAngles far = reference::anglesOf(p, p.farLeg, p.farArm);
    const JointAngles near = reference::anglesOf(p, p.nearLeg, p.nearArm);
    if (std::abs(near.hip - far.hip) < 20 || std::abs(near.shoulder - far.shoulder) < 5) continue;
    ++apart;
    EXPECT_EQ(near.hip > far.hip, near.shoulder < far.shoulder) << "phase " << k + 1;
  }
  EXPECT_GE(apart, kPhases / 2);
}

}  // namespace
}  // namespace artgen
