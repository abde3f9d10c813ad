#include "platform/portal/png_picture.h"

#include <utility>
#include <variant>

#include "untrusted_pictures/untrusted_picture.h"

namespace kel::platform::portal {

std::optional<PixelBuffer> ReadPngPicture(const std::filesystem::path& file) {
  // Another program wrote the file: it is read as any picture from outside is.
  untrusted_pictures::Decoded decoded =
      untrusted_pictures::ReadPictureFile(file, {16384, std::int64_t{128} << 20});
  auto* picture = std::get_if<untrusted_pictures::Picture>(&decoded);
  if (!picture) return std::nullopt;
  return PixelBuffer{picture->width, picture->height, std::move(picture->pixels)};
}

}  // namespace kel::platform::portal
