// The one place that talks to the image decoder, so its macros stay out of everything else.
// It reads our own pictures, embedded in the program; a picture from outside goes through
// untrusted_pictures/ instead.
#pragma once

#include <span>
#include <vector>

namespace kel::forms {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // 3 bytes a pixel, rows top to bottom
};

// A PNG picture; an empty image when the bytes are anything else.
DecodedImage DecodeRgb(std::span<const unsigned char> encoded);

}  // namespace kel::forms
