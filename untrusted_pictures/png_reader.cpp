// PNG through libpng's simplified reading interface: it takes every kind of PNG to 8-bit
// colour and reports any fault as a failed call, never as a jump through our code.
#include <png.h>

#include <bit>
#include <string_view>

#include "untrusted_pictures/formats.h"

namespace kel::untrusted_pictures {

namespace {

// libpng sets aside (and clears) as much memory as a chunk's header claims before it reads a
// byte of the chunk, so a few hundred bytes could claim two gigabytes. A chunk that runs past
// the end of the file is refused first, which keeps every claim within the file's size.
bool ChunksLieWithinTheFile(std::span<const unsigned char> encoded) {
  std::size_t at = 8;  // after the signature
  // Each chunk: its length (4 bytes), its type (4), its data, a checksum (4).
  while (at + 8 <= encoded.size()) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < 4; ++i) length = length << 8 | encoded[at + i];
    if (length + 4 > encoded.size() - at - 8) return false;
    const std::string_view type(reinterpret_cast<const char*>(encoded.data()) + at + 4, 4);
    if (type == "IEND") return true;
    at += 12 + length;
  }
  return true;  // what is missing after the last whole chunk is libpng's to find
}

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
  if (!ChunksLieWithinTheFile(encoded)) return Undecodable("a chunk runs past the end of the file");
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
