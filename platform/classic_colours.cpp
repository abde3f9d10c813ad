#include "platform/classic_colours.h"

#include <array>

namespace kel::platform {

namespace {

constexpr Pixel kUndefined = 0xFF000000;

// Indexed as the system numbers its colours; 25 has never named one.
constexpr std::array<Pixel, 31> kClassicScheme = {
    0xD4D0C8,    // 0 scroll bar
    0x3A6EA5,    // 1 desktop
    0x0A246A,    // 2 active caption
    0x808080,    // 3 inactive caption
    0xD4D0C8,    // 4 menu
    0xFFFFFF,    // 5 window background
    0x000000,    // 6 window frame
    0x000000,    // 7 menu text
    0x000000,    // 8 window text
    0xFFFFFF,    // 9 caption text
    0xD4D0C8,    // 10 active border
    0xD4D0C8,    // 11 inactive border
    0x808080,    // 12 application workspace
    0x0A246A,    // 13 highlight
    0xFFFFFF,    // 14 highlighted text
    0xD4D0C8,    // 15 button face
    0x808080,    // 16 button shadow
    0x808080,    // 17 grey text
    0x000000,    // 18 button text
    0xD4D0C8,    // 19 inactive caption text
    0xFFFFFF,    // 20 button highlight
    0x404040,    // 21 dark 3-D shadow
    0xD4D0C8,    // 22 3-D light
    0x000000,    // 23 tooltip text
    0xFFFFE1,    // 24 tooltip background
    kUndefined,  // 25
    0x000080,    // 26 hot-tracked item
    0xA6CAF0,    // 27 active caption gradient
    0xC0C0C0,    // 28 inactive caption gradient
    0x316AC5,    // 29 menu highlight
    0xECE9D8,    // 30 menu bar
};

}  // namespace

std::optional<Pixel> ClassicSystemColour(int index) {
  if (index < 0 || index >= static_cast<int>(kClassicScheme.size())) return std::nullopt;
  const Pixel colour = kClassicScheme[static_cast<std::size_t>(index)];
  if (colour == kUndefined) return std::nullopt;
  return colour;
}

}  // namespace kel::platform
