// Writes pictures as PNG files: recorded runs, the tests' pictures and the art generator's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/platform.h"

namespace kel::forms {

// 8-bit samples, rows top to bottom without padding, `channels` to a pixel: 3 for red, green and
// blue, 4 with alpha after them.
struct PngSamples {
  int width = 0;
  int height = 0;
  int channels = 3;
  std::span<const std::uint8_t> data;
};

// zlib's levels. Recorded frames keep the level their committed expected bytes were made with;
// the art generator squeezes the pictures it commits harder.
inline constexpr int kRecordingCompression = 8;
inline constexpr int kCommittedArtCompression = 9;

// The samples as the bytes of a PNG file; nothing for an empty picture, samples that do not fill
// it, or without the memory.
std::optional<std::string> EncodePng(const PngSamples& samples, int compressionLevel);
std::optional<std::string> EncodePng(const platform::PixelBuffer& picture);

// The whole picture or no file: when a write or the closing of the file fails (a full disk),
// what was made of the file is removed again. False then, with errno telling why.
bool WritePng(const std::filesystem::path& file, const PngSamples& samples, int compressionLevel);
bool WritePng(const std::filesystem::path& file, const platform::PixelBuffer& picture);

}  // namespace kel::forms
