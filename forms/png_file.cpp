#include "forms/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

namespace kel::forms {

namespace {

void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

}  // namespace

std::optional<std::string> EncodePng(const platform::PixelBuffer& picture) {
  if (picture.width <= 0 || picture.height <= 0) {
    errno = EINVAL;
    return std::nullopt;
  }
  std::vector<unsigned char> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for (const platform::Pixel pixel : picture.pixels) {
    rgb.push_back(static_cast<unsigned char>(pixel >> 16));
    rgb.push_back(static_cast<unsigned char>(pixel >> 8));
    rgb.push_back(static_cast<unsigned char>(pixel));
  }
  std::string encoded;
  if (!stbi_write_png_to_func(AppendBytes, &encoded, picture.width, picture.height, 3, rgb.data(),
                              picture.width * 3)) {
    errno = ENOMEM;
    return std::nullopt;
  }
  return encoded;
}

bool WritePng(const std::filesystem::path& file, const platform::PixelBuffer& picture) {
  const std::optional<std::string> encoded = EncodePng(picture);
  if (!encoded) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(encoded->data(), static_cast<std::streamsize>(encoded->size()));
  // Small files reach the disk only as they close: a full disk shows there.
  out.close();
  if (out) return true;
  const int why = errno;
  // Only a file of ours: a device written as a file (/dev/full) stays where it is.
  std::error_code ignored;
  if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
  errno = why;
  return false;
}

}  // namespace kel::forms
