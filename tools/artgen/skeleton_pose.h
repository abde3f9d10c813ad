// Joint positions of the running skeleton for each of the 24 phases. The stance foot rests on
// the ground line and slides back 8 px per phase, which cancels the march's 8 px step so the
// planted foot stays put on screen.
#pragma once

#include <array>

#include "geometry.h"

namespace artgen {

inline constexpr int kSpriteWidth = 151;
inline constexpr int kSpriteHeight = 200;
inline constexpr int kPhases = 24;
inline constexpr double kMarchStep = 8.0;  // px the sprite moves per phase
inline constexpr double kStature = 176.0;  // standing height, vertex to sole, in px

// Foot outline in its own frame: origin at the ankle joint, x toward the toes, y up.
namespace foot {
inline constexpr double kSole = -0.039 * kStature;
inline constexpr double kHeel = -0.038 * kStature;
inline constexpr double kBall = 0.080 * kStature;  // metatarsal heads
inline constexpr double kToeTip = 0.114 * kStature;
inline constexpr double kToeRadius = 1.15;
inline constexpr Vec2 kHeelCentre{kHeel / 2, kSole + 2.6};
inline constexpr double kHeelRx = -kHeel / 2, kHeelRy = 2.6;
inline constexpr Vec2 kToeRoot{kBall, kSole + kToeRadius};
inline constexpr std::array<Vec2, 4> kMetatarsals = {
    {{-0.5, 0.8}, {kBall - 0.4, kSole + 2.4}, {kBall, kSole}, {-1.5, kSole + 1.6}}};
}  // namespace foot

struct TrunkFrame {
  Vec2 hip;
  double leanDeg = 0;
  Vec2 up() const { return {std::sin(radians(leanDeg)), -std::cos(radians(leanDeg))}; }
  Vec2 forward() const { return {std::cos(radians(leanDeg)), std::sin(radians(leanDeg))}; }
  // a px forward of and b px above the hip joint, measured along the trunk.
  Vec2 at(double a, double b) const { return hip + a * forward() + b * up(); }
};

struct LegPose {
  Vec2 hip, knee, ankle;
  double footDeg = 0;             // sole pitch, toes up positive
  double toeDeg = 0;              // toe pitch; the toes stay flat while the ball carries weight
  Vec2 onFoot(Vec2 local) const;  // foot-frame point to picture coordinates
  Vec2 toeTip() const {
    return onFoot(foot::kToeRoot) + (foot::kToeTip - foot::kBall) * forwardPitched(toeDeg);
  }
  double lowestY() const;  // lowest picture row reached by the foot (largest y)
};

struct ArmPose {
  Vec2 shoulder, elbow, wrist;
};

struct Pose {
  TrunkFrame trunk;
  Vec2 c7, atlas;           // ends of the neck
  LegPose nearLeg, farLeg;  // the runner's left side is nearest the viewer
  ArmPose nearArm, farArm;
  int stance = 0;  // +1 near foot planted, -1 far foot planted, 0 in flight
  void shift(Vec2 by);
};

// All phases with the ground line at y = 0 and the first planted ball of the foot at x = 0;
// shift them into the sprite afterwards.
std::array<Pose, kPhases> runCycle();

}  // namespace artgen
