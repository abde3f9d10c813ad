// PNG through libpng's simplified reading interface: it takes every kind of PNG to 8-bit
// colour and reports any fault as a failed call, never as a jump through our code.
#include <png.h>

#include <bit>

#include "untrusted_pictures/formats.h"

namespace kel::untrusted_pictures {

namespace {

// Frees libpng's state on every way out; a second free after the last read is harmless.
class PngImage {
 public:
  PngImage() { image_.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  png_image* operator->() { return &image_; }
  png_image* get() { return &image_; }

 private:
  png_image image_{};
};

}  // namespace

Decoded ReadPng(std::span<const unsigned char> encoded, const Limits& limits) {
  PngImage image;
  if (!png_image_begin_read_from_memory(image.get(), encoded.data(), encoded.size())) {
    return Undecodable(image->message);
  }
  if (auto refusal = SizeRefusal(image->width, image->height, limits)) return *refusal;
  // A 16-bit picture without a word on its gamma is taken as what editors write (sRGB), not as
  // linear light, which would make it pale.
  image->flags |= PNG_IMAGE_FLAG_16BIT_sRGB;

  Picture picture{static_cast<int>(image->width), static_cast<int>(image->height), {}};
  picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
  // Blue, green, red, alpha in memory is one 0xAARRGGBB word on a little-endian machine.
  static_assert(std::endian::native == std::endian::little);
  image->format = PNG_FORMAT_BGRA;
  if (!png_image_finish_read(image.get(), nullptr, picture.pixels.data(), 0, nullptr)) {
    return Undecodable(image->message);
  }
  KeepColourOnly(picture.pixels);
  return picture;
}

}  // namespace kel::untrusted_pictures
