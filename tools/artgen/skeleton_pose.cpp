#include "skeleton_pose.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// Right-side joint angles in degrees over one stride, starting at right foot strike; the left
// side runs half a stride (12 rows) behind. pelvisDy is the hip's rise above its lowest point,
// as a fraction of stature.
struct GaitRow {
  double thigh, knee, ankle, trunk, shoulder, elbow, pelvisDy;
};

constexpr std::array<GaitRow, kPhases> kGait = {{
    {25, 17, 2, 10, -42, 121, 0.035},    {25, 26, 4, 11, -36, 118, 0.024},
    {26, 39, 10, 13, -29, 114, 0.013},   {25, 48, 19, 15, -22, 111, 0.004},
    {20, 50, 26, 16, -16, 111, 0.000},   {11, 46, 28, 16, -12, 112, 0.003},
    {1, 37, 23, 15, -9, 117, 0.011},     {-9, 27, 10, 13, -8, 123, 0.022},
    {-17, 19, -6, 12, -9, 130, 0.032},   {-22, 18, -18, 11, -11, 135, 0.039},
    {-23, 24, -20, 10, -13, 138, 0.043}, {-21, 38, -16, 10, -16, 137, 0.041},
    {-16, 55, -11, 11, -17, 132, 0.034}, {-10, 73, -8, 11, -19, 125, 0.024},
    {-2, 89, -5, 13, -20, 118, 0.012},   {8, 101, -1, 14, -21, 111, 0.004},
    {18, 106, 2, 15, -23, 107, 0.001},   {27, 105, 4, 14, -26, 106, 0.004},
    {33, 98, 5, 13, -30, 107, 0.012},    {36, 84, 6, 11, -35, 111, 0.022},
    {36, 67, 5, 10, -40, 116, 0.032},    {34, 47, 4, 9, -44, 120, 0.039},
    {30, 29, 4, 8, -46, 122, 0.043},     {26, 18, 3, 9, -46, 122, 0.041},
}};

// Rows 0-9 of a side are its stance (strike to toe-off).
constexpr int kLastStanceRow = 9;

constexpr double kThigh = 0.245 * kStature;
constexpr double kShank = 0.246 * kStature;
constexpr double kUpperArm = 0.186 * kStature;
constexpr double kForearm = 0.146 * kStature;
constexpr double kHipToShoulder = 0.288 * kStature;
constexpr double kNeck = 0.065 * kStature;

// The march covers 8 px a phase, a 192 px stride, while a runner of this size and cadence
// would cover about 250 px. Narrowing the thigh swing shortens the foot's sweep under the
// body to match, so the planted foot stays put and the body does not stall in flight.
constexpr double kThighSwing = 0.85;

// Degrees of extra plantar flexion at mid-swing.
constexpr double kSwingTrail = 6;

// Rounded so that tiny last-digit differences in sin/cos cannot move a sampled edge.
double snap(double v) {
  return std::round(v * 1024.0) / 1024.0;
}
Vec2 snap(Vec2 v) {
  return {snap(v.x), snap(v.y)};
}

LegPose legAt(int row) {
  const GaitRow& g = kGait[row];
  const double thigh = kThighSwing * g.thigh;
  const double shank = thigh - g.knee;
  LegPose leg;
  leg.knee = snap(kThigh * downSwung(thigh));
  leg.ankle = snap(leg.knee + kShank * downSwung(shank));
  // The foot keeps the measured ankle angle on the narrowed swing, so it meets the ground heel
  // first. Through the early swing it points a little more (within the data's noise), so the
  // toes trail the lifted shin rather than hang square to it.
  const double trail = row > kLastStanceRow && row < kLastStanceRow + 9
                           ? kSwingTrail * std::sin(kPi * (row - kLastStanceRow) / 9.0)
                           : 0.0;
  leg.footDeg = g.ankle - trail + shank;
  // Toes lie flat while the ball of the foot carries weight and spring back after toe-off.
  if (row <= kLastStanceRow) {
    leg.toeDeg = std::max(leg.footDeg, 0.0);
  } else if (row == kLastStanceRow + 1) {
    leg.toeDeg = leg.footDeg / 2;
  } else {
    leg.toeDeg = leg.footDeg;
  }
  return leg;
}

ArmPose armAt(int row, double trunkDeg, Vec2 shoulder) {
  const GaitRow& g = kGait[row % kPhases];
  const double upper = g.shoulder - trunkDeg;
  ArmPose arm;
  arm.shoulder = shoulder;
  arm.elbow = snap(shoulder + kUpperArm * downSwung(upper));
  arm.wrist = snap(arm.elbow + kForearm * downSwung(upper + g.elbow));
  return arm;
}

// The body relative to a hip joint at the origin.
Pose poseAt(int phase) {
  const int nearRow = (phase + kPhases / 2) % kPhases;
  Pose p;
  p.stance = nearRow <= kLastStanceRow ? 1 : (phase <= kLastStanceRow ? -1 : 0);
  p.trunk.leanDeg = kGait[phase].trunk;
  const Vec2 shoulder = snap(p.trunk.at(0, kHipToShoulder));
  p.c7 = snap(p.trunk.at(-8.5, kHipToShoulder + 4));
  // The head is held level and over the body, so the neck takes up most of the lean.
  const double neckDeg = 18 + 0.4 * p.trunk.leanDeg;
  p.atlas = snap(p.c7 + kNeck * Vec2{std::sin(radians(neckDeg)), -std::cos(radians(neckDeg))});
  p.farLeg = legAt(phase);
  p.nearLeg = legAt(nearRow);
  p.farArm = armAt(phase, p.trunk.leanDeg, shoulder);
  p.nearArm = armAt(nearRow, p.trunk.leanDeg, shoulder);
  return p;
}

}  // namespace

Vec2 LegPose::onFoot(Vec2 local) const {
  const double c = std::cos(radians(footDeg)), s = std::sin(radians(footDeg));
  return ankle + Vec2{local.x * c - local.y * s, -(local.x * s + local.y * c)};
}

double LegPose::lowestY() const {
  double lowest = toeTip().y + foot::kToeRadius;
  lowest = std::max(lowest, onFoot(foot::kToeRoot).y + foot::kToeRadius);
  for (Vec2 v : foot::kMetatarsals) lowest = std::max(lowest, onFoot(v).y);
  for (int i = 0; i < 64; ++i) {
    const double a = 2 * kPi * i / 64;
    const Vec2 rim =
        foot::kHeelCentre + Vec2{foot::kHeelRx * std::cos(a), foot::kHeelRy * std::sin(a)};
    lowest = std::max(lowest, onFoot(rim).y);
  }
  return lowest;
}

void Pose::shift(Vec2 by) {
  trunk.hip = trunk.hip + by;
  c7 = c7 + by;
  atlas = atlas + by;
  for (LegPose* leg : {&nearLeg, &farLeg}) {
    leg->hip = leg->hip + by;
    leg->knee = leg->knee + by;
    leg->ankle = leg->ankle + by;
  }
  for (ArmPose* arm : {&nearArm, &farArm}) {
    arm->shoulder = arm->shoulder + by;
    arm->elbow = arm->elbow + by;
    arm->wrist = arm->wrist + by;
  }
}

std::array<Pose, kPhases> runCycle() {
  std::array<Pose, kPhases> poses;
  for (int k = 0; k < kPhases; ++k) poses[k] = poseAt(k);

  // Legs repeat every half stride with the sides swapped, so the hip placement does too.
  constexpr int kHalf = kPhases / 2;
  std::array<Vec2, kHalf> hip{};
  for (int k = 0; k <= kLastStanceRow; ++k) {
    const LegPose& planted = poses[k].farLeg;
    // Sprite x of the planted ball falls by one march step per phase; its lowest point is on
    // the ground.
    const double ballX = planted.onFoot({foot::kBall, foot::kSole}).x;
    hip[k] = {-kMarchStep * k - ballX, -planted.lowestY()};
  }
  // In flight the hip keeps an even speed, and rises as the gait table's bounce says.
  const Vec2 from = hip[kLastStanceRow], to = hip[0];
  const double rise = kStature * (kGait[0].pelvisDy - kGait[kLastStanceRow].pelvisDy);
  for (int k = kLastStanceRow + 1; k < kHalf; ++k) {
    const double t = double(k - kLastStanceRow) / (kHalf - kLastStanceRow);
    const double bounce = kStature * (kGait[k].pelvisDy - kGait[kLastStanceRow].pelvisDy);
    hip[k] = lerp(from, to, t) + Vec2{0, t * rise - bounce};
  }
  for (int k = 0; k < kPhases; ++k) poses[k].shift(snap(hip[k % kHalf]));
  return poses;
}

}  // namespace artgen
