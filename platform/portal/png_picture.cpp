#include "platform/portal/png_picture.h"

#include <png.h>

#include <cstdint>

namespace kel::platform::portal {

namespace {

constexpr std::uint32_t kLargestSide = 16384;
constexpr std::uint64_t kLargestPixels = std::uint64_t{128} << 20;

}  // namespace

std::optional<PixelBuffer> ReadPngPicture(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return std::nullopt;
  // The header's size first: a small file may claim a picture that fills the memory.
  if (image.width == 0 || image.height == 0 || image.width > kLargestSide ||
      image.height > kLargestSide || std::uint64_t{image.width} * image.height > kLargestPixels) {
    png_image_free(&image);
    return std::nullopt;
  }
  // Blue, green, red, alpha in memory: 0xAARRGGBB as a little-endian pixel.
  image.format = PNG_FORMAT_BGRA;
  PixelBuffer picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  picture.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  if (png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  for (Pixel& pixel : picture.pixels) pixel &= 0xFFFFFF;  // a screenshot is opaque
  return picture;
}

}  // namespace kel::platform::portal
