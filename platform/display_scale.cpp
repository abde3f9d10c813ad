/*
 * Turns a display density into a whole-number pixel scale from 1 to 16; a NaN, infinite or
 * non-positive density gives 1.
 */
#include "platform/display_scale.h"

#include <algorithm>
#include <cmath>

namespace kel::platform {

namespace {
constexpr double kDesignDpi = 96.0;
constexpr double kLargestScale = 16.0;
}  // namespace

int ScaleOfDpi(double dpi) {
  if (!(dpi > 0) || !std::isfinite(dpi)) return 1;
  return static_cast<int>(std::clamp(std::round(dpi / kDesignDpi), 1.0, kLargestScale));
}

}  // namespace kel::platform
