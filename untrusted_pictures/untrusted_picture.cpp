/*
 * Chooses a format reader from the first bytes and keeps the size test and refusal wording every
 * reader shares. Each reader returns either a picture or a reason phrase.
 */
#include "untrusted_pictures/untrusted_picture.h"

#include <algorithm>
#include <array>
#include <vector>

#include "untrusted_pictures/formats.h"

namespace kel::untrusted_pictures {

namespace {

template <std::size_t N>
bool StartsWith(std::span<const unsigned char> bytes, const std::array<unsigned char, N>& head) {
  return bytes.size() >= N && std::equal(head.begin(), head.end(), bytes.begin());
}

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The start-of-image marker and the first byte of the next one.
constexpr std::array<unsigned char, 3> kJpegStart{0xFF, 0xD8, 0xFF};

}  // namespace

std::optional<std::string> SizeRefusal(std::int64_t width, std::int64_t height,
                                       const Limits& limits) {
  // Zero or negative sides are refused before the product, so it never counts empty pictures.
  if (width < 1 || height < 1) return "holds no pixels";
  // Sides are at most an int, so their product fits in 64 bits; with side 8192 and pixels
  // 33554432, 8000x8000 is refused by the total alone.
  if (width > limits.side || height > limits.side || width * height > limits.pixels) {
    return "is larger than a screen (" + std::to_string(width) + "x" + std::to_string(height) + ")";
  }
  return std::nullopt;
}

std::string Undecodable(std::string_view why) {
  return why.empty() ? "does not decode" : "does not decode: " + std::string(why);
}

Decoded DecodePicture(std::span<const unsigned char> encoded, const Limits& limits) {
  if (StartsWith(encoded, kPngSignature)) return ReadPng(encoded, limits);
  // Three bytes, so a start marker not followed by another marker is no JPEG here.
  if (StartsWith(encoded, kJpegStart)) return ReadJpeg(encoded, limits);
  return std::string("is no PNG or JPEG picture");
}

}  // namespace kel::untrusted_pictures
