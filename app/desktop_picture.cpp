#include "app/desktop_picture.h"

#include <utility>

#include "untrusted_pictures/untrusted_picture.h"

namespace kel::app {

namespace {

DesktopPicture FromDecoded(untrusted_pictures::Decoded decoded) {
  if (auto* picture = std::get_if<untrusted_pictures::Picture>(&decoded)) {
    return platform::PixelBuffer{picture->width, picture->height, std::move(picture->pixels)};
  }
  return std::get<std::string>(std::move(decoded));
}

untrusted_pictures::Limits LimitsOf(const PictureLimits& limits) {
  return {limits.side, limits.pixels, limits.fileBytes};
}

}  // namespace

DesktopPicture DecodeDesktopPicture(std::span<const unsigned char> encoded,
                                    const PictureLimits& limits) {
  return FromDecoded(untrusted_pictures::DecodePicture(encoded, LimitsOf(limits)));
}

DesktopPicture ReadDesktopPicture(const std::filesystem::path& file, const PictureLimits& limits) {
  return FromDecoded(untrusted_pictures::ReadPictureFile(file, LimitsOf(limits)));
}

}  // namespace kel::app
