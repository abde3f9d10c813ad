// How large a picture the program keeps for a window a host sizes. A screen-saver host may make
// the window it gave us far larger than any screen (30000 x 30000): a picture of that size costs
// gigabytes and seconds a frame, during which the run hears neither its host nor a signal. The
// march is drawn at most at the screen's size and never past 16384 on a side, in the window's
// top-left part.
#pragma once

#include <algorithm>

#include "platform/platform.h"

namespace kel::platform {

inline constexpr int kLargestPictureSide = 16384;

// `screen` empty (unknown) bounds by the side alone.
inline PixelSize BoundedPictureSize(PixelSize wanted, PixelSize screen) {
  const auto bound = [](int want, int screenSide) {
    const int largest =
        screenSide > 0 ? std::min(screenSide, kLargestPictureSide) : kLargestPictureSide;
    return std::clamp(want, 0, largest);
  };
  return {bound(wanted.width, screen.width), bound(wanted.height, screen.height)};
}

}  // namespace kel::platform
