// The measured running kinematics the run cycle is drawn from, and the same angles read back
// from a pose's joints.
#pragma once

#include <array>
#include <cmath>

#include "skeleton_pose.h"

namespace artgen::reference {

// Right side, in degrees, from right foot strike on: hip flexion (the thigh from the trunk
// line), knee flexion, ankle dorsiflexion, shoulder (the upper arm from the trunk line, forward
// positive) and elbow flexion. The left side runs half a cycle (12 rows) behind.
struct JointAngles {
  double hip, knee, ankle, shoulder, elbow;
};

inline constexpr std::array<JointAngles, kPhases> kRunCycle = {{
    {34, 17, 2, -42, 121},    {36, 26, 4, -36, 118},    {39, 39, 10, -29, 114},
    {40, 48, 19, -22, 111},   {36, 50, 26, -16, 111},   {27, 46, 28, -12, 112},
    {16, 37, 23, -9, 117},    {4, 27, 10, -8, 123},     {-5, 19, -6, -9, 130},
    {-11, 18, -18, -11, 135}, {-13, 24, -20, -13, 138}, {-11, 38, -16, -16, 137},
    {-6, 55, -11, -17, 132},  {2, 73, -8, -19, 125},    {11, 89, -5, -20, 118},
    {22, 101, -1, -21, 111},  {33, 106, 2, -23, 107},   {41, 105, 4, -26, 106},
    {47, 98, 5, -30, 107},    {48, 84, 6, -35, 111},    {46, 67, 5, -40, 116},
    {42, 47, 4, -44, 120},    {38, 29, 4, -46, 122},    {35, 18, 3, -46, 122},
}};

// The reference row of each side at a phase.
inline const JointAngles& rightSide(int phase) {
  return kRunCycle[phase % kPhases];
}
inline const JointAngles& leftSide(int phase) {
  return kRunCycle[(phase + kPhases / 2) % kPhases];
}

// The angle of v swung forward from straight down, in (-180, 180].
inline double swungFromDown(Vec2 v) {
  return std::atan2(v.x, v.y) * 180.0 / kPi;
}

inline double wrapped(double deg) {
  while (deg > 180) deg -= 360;
  while (deg <= -180) deg += 360;
  return deg;
}

// The angles of one side of a drawn pose, measured from its joints.
inline JointAngles anglesOf(const Pose& pose, const LegPose& leg, const ArmPose& arm) {
  const double trunkDown = swungFromDown(-1.0 * pose.trunk.up());
  const double thigh = swungFromDown(leg.knee - leg.hip);
  const double shank = swungFromDown(leg.ankle - leg.knee);
  const Vec2 sole = leg.onFoot({foot::kBall, foot::kSole}) - leg.onFoot({foot::kHeel, foot::kSole});
  const double foot = std::atan2(-sole.y, sole.x) * 180.0 / kPi;  // toes up positive
  const double upper = swungFromDown(arm.elbow - arm.shoulder);
  const double fore = swungFromDown(arm.wrist - arm.elbow);
  return {wrapped(thigh - trunkDown), wrapped(thigh - shank), wrapped(foot - shank),
          wrapped(upper - trunkDown), wrapped(fore - upper)};
}

}  // namespace artgen::reference
