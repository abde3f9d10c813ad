// Pictures from outside the program, such as a file the user names: anything may be in them,
// so they go only through decoders built for hostile input (libpng and libjpeg-turbo; the
// Windows Imaging Component on Windows), never through the one that reads our own pictures.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace kel::untrusted_pictures {

// The largest picture taken; a header that claims more is refused before anything is allocated.
struct Limits {
  int side = 0;                                          // on either side, in pixels
  std::int64_t pixels = 0;                               // in all
  std::uintmax_t fileBytes = std::uintmax_t{256} << 20;  // a file the caller reads for it
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom
};

// The picture, or why it was refused, worded to follow the file's name ("is no PNG or JPEG
// picture").
using Decoded = std::variant<Picture, std::string>;

// PNG (any bit depth, palette, grey, interlaced) and JPEG (baseline, progressive, grey, CMYK).
// Transparency is dropped: a desktop has none.
Decoded DecodePicture(std::span<const unsigned char> encoded, const Limits& limits);

}  // namespace kel::untrusted_pictures
