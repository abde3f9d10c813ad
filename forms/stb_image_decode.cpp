#include "forms/stb_image_decode.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <algorithm>
#include <climits>

namespace kel::forms {

namespace {

// The decoder writes one entry per Huffman code into a table of 256 (and a terminator)
// without checking that a table's counts stay within it; a JPEG whose counts add up to more
// is refused before it gets there. Tables may stand before any scan, so the whole file is
// walked, stepping over the entropy-coded data of each scan.
bool HuffmanTablesFit(std::span<const unsigned char> bytes) {
  // Start of image: the decoder skips any run of fill bytes before the marker.
  std::size_t at = 0;
  while (at < bytes.size() && bytes[at] == 0xFF) ++at;
  if (at == 0 || at >= bytes.size() || bytes[at] != 0xD8) return true;  // not a JPEG
  ++at;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) {
      ++at;  // entropy-coded data of a scan
      continue;
    }
    const unsigned char marker = bytes[at + 1];
    if (marker == 0x00 || marker == 0x01 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD8)) {
      at += marker == 0xFF ? 1 : 2;  // stuffing, fill bytes and markers without a segment
      continue;
    }
    if (marker == 0xD9) return true;  // end of image
    const std::size_t length = (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
    if (length < 2) return false;
    const std::size_t end = std::min(at + 2 + length, bytes.size());
    if (marker == 0xC4) {
      // Read as the decoder reads it: a table starts while the segment's length is not used
      // up, even one that runs past that length or the end of the file (read as zeros).
      auto byteAt = [&](std::size_t i) { return i < bytes.size() ? bytes[i] : 0; };
      std::ptrdiff_t left = static_cast<std::ptrdiff_t>(length) - 2;
      std::size_t table = at + 4;
      while (left > 0) {
        std::size_t codes = 0;
        for (std::size_t i = 1; i <= 16; ++i) codes += byteAt(table + i);
        if (codes > 256) return false;
        left -= static_cast<std::ptrdiff_t>(17 + codes);
        table += 17 + codes;
      }
      if (left != 0) return true;  // the decoder gives up on this segment and the file
    }
    at = end;
  }
  return true;
}

}  // namespace

DecodedImage DecodeRgb(std::span<const unsigned char> encoded) {
  DecodedImage image;
  if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT_MAX)) return image;
  if (!HuffmanTablesFit(encoded)) return image;
  int channels = 0;
  unsigned char* pixels = stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()),
                                                &image.width, &image.height, &channels, 3);
  if (pixels == nullptr) return {};
  image.rgb.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 3);
  stbi_image_free(pixels);
  return image;
}

std::optional<EncodedSize> ReadEncodedSize(std::span<const unsigned char> encoded) {
  if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  if (!HuffmanTablesFit(encoded)) return std::nullopt;  // reading the header builds them too
  EncodedSize size;
  int channels = 0;
  if (!stbi_info_from_memory(encoded.data(), static_cast<int>(encoded.size()), &size.width,
                             &size.height, &channels)) {
    return std::nullopt;
  }
  return size;
}

}  // namespace kel::forms
