// The system's colour values (red in the low byte) and the seam's pixels (red in the third).
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace kel::platform::win32 {

inline Pixel PixelOf(COLORREF colour) {
  return static_cast<Pixel>(GetRValue(colour)) << 16 | static_cast<Pixel>(GetGValue(colour)) << 8 |
         GetBValue(colour);
}

inline COLORREF ColourRefOf(Pixel pixel) {
  return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
}

}  // namespace kel::platform::win32
