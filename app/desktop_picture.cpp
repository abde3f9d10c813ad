#include "app/desktop_picture.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "untrusted_pictures/untrusted_picture.h"

namespace kel::app {

DesktopPicture DecodeDesktopPicture(std::span<const unsigned char> encoded,
                                    const PictureLimits& limits) {
  untrusted_pictures::Decoded decoded =
      untrusted_pictures::DecodePicture(encoded, {limits.side, limits.pixels});
  if (auto* picture = std::get_if<untrusted_pictures::Picture>(&decoded)) {
    return platform::PixelBuffer{picture->width, picture->height, std::move(picture->pixels)};
  }
  return std::get<std::string>(std::move(decoded));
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
