// Draws the skeleton of one pose, far side first, in the palette's bone shades.
#pragma once

#include <cstdint>

#include "rasterizer.h"
#include "skeleton_pose.h"

namespace artgen {

// What each pixel of a drawn skeleton belongs to (Canvas::partAt), back to front.
enum BonePart : std::uint8_t {
  kNoPart = 0,
  kFarArmPart,
  kFarLegPart,
  kPelvisPart,
  kSpinePart,
  kRibsPart,
  kSkullPart,
  kNearLegPart,
  kNearArmPart,
};

void drawSkeleton(Canvas& canvas, const Pose& pose);

}  // namespace artgen
