// Colour arithmetic and deterministic noise for the smooth-shaded dialog pictures. Colours are
// averaged in plain 8-bit space, as the screen shows them, and every random number comes from
// a hash of fixed inputs, so the pictures are the same on every build.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "png_writer.h"

namespace artgen {

struct Shade {
  double r = 0, g = 0, b = 0;
};

// 0xRRGGBB, as colours are written in the tables.
constexpr Shade shadeOf(std::uint32_t rgb) {
  return {double((rgb >> 16) & 0xFF), double((rgb >> 8) & 0xFF), double(rgb & 0xFF)};
}

inline Shade mix(Shade a, Shade b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline Shade brighter(Shade c, double by) {
  return {c.r + by, c.g + by, c.b + by};
}

// Sums shades so that a pixel can be the average of its samples.
struct ShadeSum {
  Shade total;
  int count = 0;
  void add(Shade c) {
    total = {total.r + c.r, total.g + c.g, total.b + c.b};
    ++count;
  }
  Shade average() const { return {total.r / count, total.g / count, total.b / count}; }
};

inline std::uint8_t channel(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

inline void putShade(Image& image, int x, int y, Shade c) {
  std::uint8_t* p = image.at(x, y);
  p[0] = channel(c.r);
  p[1] = channel(c.g);
  p[2] = channel(c.b);
}

// A picture whose every pixel (x, y) is the average of samples x samples evenly spread points
// (px, py) inside it, each shaded by shadeAt(x, y, px, py): smooth edges for curved shapes.
template <class ShadeAt>
Image supersampled(int width, int height, int samples, ShadeAt shadeAt) {
  Image image(width, height, 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      ShadeSum sum;
      for (int j = 0; j < samples; ++j) {
        for (int i = 0; i < samples; ++i) {
          sum.add(shadeAt(x, y, x + (i + 0.5) / samples, y + (j + 0.5) / samples));
        }
      }
      putShade(image, x, y, sum.average());
    }
  }
  return image;
}

// A well-mixed 64-bit hash (splitmix64's finaliser).
constexpr std::uint64_t mixBits(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// A uniform value in [-1, 1) fixed by three integers.
inline double noiseAt(std::uint64_t seed, std::int64_t a, std::int64_t b) {
  const std::uint64_t h = mixBits(mixBits(mixBits(seed) ^ static_cast<std::uint64_t>(a)) ^
                                  static_cast<std::uint64_t>(b));
  return static_cast<double>(h >> 11) / 4503599627370496.0 - 1.0;  // 2^52
}

}  // namespace artgen
