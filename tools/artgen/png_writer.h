#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace artgen {

// 8-bit pixels, rows top to bottom, `channels` bytes per pixel (3 = RGB, 4 = RGBA).
struct Image {
  int width = 0, height = 0, channels = 3;
  std::vector<std::uint8_t> data;

  Image() = default;
  Image(int w, int h, int ch) : width(w), height(h), channels(ch), data(w * h * ch, 0) {}
  std::uint8_t* at(int x, int y) { return &data[(y * width + x) * channels]; }
  const std::uint8_t* at(int x, int y) const { return &data[(y * width + x) * channels]; }
};

// Throws std::runtime_error when the file cannot be written.
void writePng(const std::filesystem::path& path, const Image& image);

}  // namespace artgen
