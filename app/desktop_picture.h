// The picture a recorded run takes as its desktop, read from a file the user names. The file
// may be anything, so only a regular file of a sane size holding a picture no larger than a
// screen is decoded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>

#include "platform/platform.h"

namespace kel::app {

struct PictureLimits {
  std::uintmax_t fileBytes = std::uintmax_t{256} << 20;
  int side = 16384;
  std::int64_t pixels = std::int64_t{128} << 20;
};

// The decoded picture, or why it was refused.
using DesktopPicture = std::variant<platform::PixelBuffer, std::string>;

DesktopPicture DecodeDesktopPicture(std::span<const unsigned char> encoded,
                                    const PictureLimits& limits = {});
DesktopPicture ReadDesktopPicture(const std::filesystem::path& file,
                                  const PictureLimits& limits = {});

}  // namespace kel::app
