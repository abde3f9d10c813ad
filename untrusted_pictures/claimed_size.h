// The size a PNG's or a JPEG's header claims, read without decoding anything. Not every decoder
// tells the size before it has decoded the picture (Wine's Imaging Component decodes it whole
// first), so a picture too large for the limits is refused before it reaches one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace kel::untrusted_pictures {

struct ClaimedSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// Each is given bytes that begin with its format's signature; nothing when the header cannot
// be found, which the decoder will then report.
std::optional<ClaimedSize> ClaimedPngSize(std::span<const unsigned char> png);
std::optional<ClaimedSize> ClaimedJpegSize(std::span<const unsigned char> jpeg);

}  // namespace kel::untrusted_pictures
