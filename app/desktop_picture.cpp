#include "app/desktop_picture.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "forms/picture.h"
#include "forms/stb_image_decode.h"

namespace kel::app {

DesktopPicture DecodeDesktopPicture(std::span<const unsigned char> encoded,
                                    const PictureLimits& limits) {
  // The header's size first: a small file may claim a picture that fills the memory.
  const std::optional<forms::EncodedSize> size = forms::ReadEncodedSize(encoded);
  if (!size) return std::string("is no PNG or JPEG picture");
  if (size->width > limits.side || size->height > limits.side ||
      static_cast<std::int64_t>(size->width) * size->height > limits.pixels) {
    return "is larger than a screen (" + std::to_string(size->width) + "x" +
           std::to_string(size->height) + ")";
  }
  const forms::Picture picture = forms::DecodePicture(encoded);
  if (!picture) return std::string("does not decode");
  return platform::PixelBuffer{picture->Width(), picture->Height(), picture->Pixels()};
}

DesktopPicture ReadDesktopPicture(const std::filesystem::path& file, const PictureLimits& limits) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::string("is no regular file");
  const std::uintmax_t bytes = std::filesystem::file_size(file, error);
  if (error) return std::string("cannot be read");
  if (bytes > limits.fileBytes)
    return "is larger than " + std::to_string(limits.fileBytes >> 20) + " MB";
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::string("cannot be read");
  // Never more than the limit, even when the file grows or was swapped after the check.
  std::vector<unsigned char> encoded(static_cast<std::size_t>(bytes));
  in.read(reinterpret_cast<char*>(encoded.data()), static_cast<std::streamsize>(bytes));
  if (in.gcount() != static_cast<std::streamsize>(bytes)) return std::string("cannot be read");
  return DecodeDesktopPicture(encoded, limits);
}

}  // namespace kel::app
