/*
 * Reads a picture file another program wrote and decodes it under fixed limits. It hands back the
 * pixels, or nothing at the first failure, whether in the read or in the decoding.
 */
#include "platform/portal/png_picture.h"

#include <string>
#include <utility>
#include <variant>

#include "platform/outside_files.h"
#include "untrusted_pictures/untrusted_picture.h"

namespace kel::platform::portal {

std::optional<PixelBuffer> ReadPngPicture(const std::filesystem::path& file) {
  // Another program wrote the file: it is read as any picture from outside is.
  const untrusted_pictures::Limits limits{16384, std::int64_t{128} << 20};
  // The same limits bound the bytes read here and the decoding below, so an oversized file is
  // refused before it is decoded.
  const OutsideFileBytes read = ReadOutsideFile(file, limits.fileBytes);
  const auto* bytes = std::get_if<std::string>(&read);
  if (!bytes) return std::nullopt;
  untrusted_pictures::Decoded decoded = untrusted_pictures::DecodePicture(
      {reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()}, limits);
  auto* picture = std::get_if<untrusted_pictures::Picture>(&decoded);
  if (!picture) return std::nullopt;
  // The buffer takes the picture's own width and height; fitting it to a screen is left to the
  // caller.
  return PixelBuffer{picture->width, picture->height, std::move(picture->pixels)};
}

}  // namespace kel::platform::portal
