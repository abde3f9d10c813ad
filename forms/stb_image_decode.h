// The one place that talks to the image decoder, so its macros stay out of everything else.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace kel::forms {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // 3 bytes a pixel, rows top to bottom
};

DecodedImage DecodeRgb(std::span<const unsigned char> encoded);

struct EncodedSize {
  int width = 0;
  int height = 0;
};
// The size the image's header declares, read without decoding it; nothing when the bytes are
// no PNG or JPEG.
std::optional<EncodedSize> ReadEncodedSize(std::span<const unsigned char> encoded);

}  // namespace kel::forms
