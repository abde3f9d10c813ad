// Draws the skeleton of one pose, far side first, in the palette's bone shades.
#pragma once

#include "rasterizer.h"
#include "skeleton_pose.h"

namespace artgen {

void drawSkeleton(Canvas& canvas, const Pose& pose);

}  // namespace artgen
