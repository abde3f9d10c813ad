/*
 * Encodes pictures as PNG bytes in memory with stb_image_write, whose output callback appends each
 * chunk to a std::string. The PixelBuffer overloads first unpack packed pixels into RGB samples
 * and use kRecordingCompression. WritePng encodes first and only then writes the file. A failed
 * write removes the partial file but keeps errno from the failure.
 */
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

// The stb output callback; context is the std::string handed to stbi_write_png_to_func.
void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

// Each pixel gives three bytes, red from bits 16 to 23, then green, then blue, and its top byte is
// dropped: 0x00123456 gives 0x12, 0x34, 0x56.
std::vector<std::uint8_t> RgbSamplesOf(const platform::PixelBuffer& picture) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for (const platform::Pixel pixel : picture.pixels) {
    rgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
    rgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
    rgb.push_back(static_cast<std::uint8_t>(pixel));
  }
  return rgb;
}

bool WriteWholeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Small files reach the disk only as they close: a full disk shows there.
  out.close();
  if (out) return true;
  // errno is saved because removing the file can overwrite it, and restored so the caller sees why
  // the write failed.
  const int why = errno;
  // Only a file of ours: a device written as a file (/dev/full) stays where it is.
  std::error_code ignored;
  if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
  errno = why;
  return false;
}

}  // namespace

std::optional<std::string> EncodePng(const PngSamples& samples, int compressionLevel) {
  // The data must hold at least width times height times channels bytes: 24 for a 4 by 2 RGB
  // picture. Anything less fails with EINVAL before encoding.
  if (samples.width <= 0 || samples.height <= 0 || samples.channels < 1 || samples.channels > 4 ||
      samples.data.size() < static_cast<std::size_t>(samples.width) *
                                static_cast<std::size_t>(samples.height) *
                                static_cast<std::size_t>(samples.channels)) {
    errno = EINVAL;
    return std::nullopt;
  }
  std::string encoded;
  // The compression level is a global of stb_image_write, so it is set before every encoding.
  stbi_write_png_compression_level = compressionLevel;
  if (!stbi_write_png_to_func(AppendBytes, &encoded, samples.width, samples.height,
                              samples.channels, samples.data.data(),
                              samples.width * samples.channels)) {
    errno = ENOMEM;
    return std::nullopt;
  }
  return encoded;
}

std::optional<std::string> EncodePng(const platform::PixelBuffer& picture) {
  const std::vector<std::uint8_t> rgb = RgbSamplesOf(picture);
  return EncodePng(PngSamples{picture.width, picture.height, 3, rgb}, kRecordingCompression);
}

bool WritePng(const std::filesystem::path& file, const PngSamples& samples, int compressionLevel) {
  const std::optional<std::string> encoded = EncodePng(samples, compressionLevel);
  return encoded && WriteWholeFile(file, *encoded);
}

bool WritePng(const std::filesystem::path& file, const platform::PixelBuffer& picture) {
  const std::optional<std::string> encoded = EncodePng(picture);
  return encoded && WriteWholeFile(file, *encoded);
}

}  // namespace kel::forms
