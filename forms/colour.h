// Colour values as the program stores them: red in the low byte, blue in the third; a value
// with the top bit set names a system colour.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kel::forms {

inline constexpr std::int32_t kSystemWindowBackground = -2147483643;  // 0x80000005

inline platform::Pixel PixelFromColour(std::int32_t colour) {
  if (colour < 0) {
    // The only system colour the program names is the window background: white.
    return 0xFFFFFF;
  }
  const auto value = static_cast<std::uint32_t>(colour);
  return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

}  // namespace kel::forms
