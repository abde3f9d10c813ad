// What the format readers share: the limits' test, and the reader of each format.
#pragma once

#include <optional>
#include <string_view>

#include "untrusted_pictures/untrusted_picture.h"

namespace kel::untrusted_pictures {

// Why a picture of this size is refused; nothing when it is within the limits.
std::optional<std::string> SizeRefusal(std::int64_t width, std::int64_t height,
                                       const Limits& limits);

// The refusal of a picture its decoder gave up on, with the decoder's reason.
std::string Undecodable(std::string_view why);

// Decoders write a fourth byte (alpha, or padding) beside the colour; a screen's pixels have none.
inline void KeepColourOnly(std::vector<std::uint32_t>& pixels) {
  for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
}

// Each is given bytes that begin with its format's signature.
Decoded ReadPng(std::span<const unsigned char> encoded, const Limits& limits);
Decoded ReadJpeg(std::span<const unsigned char> encoded, const Limits& limits);

}  // namespace kel::untrusted_pictures
