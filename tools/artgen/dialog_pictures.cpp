// The option panels' brushed-silver strip and the round option marks that sit on it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dialog_pictures.h"
#include "shading.h"

namespace artgen {
namespace {

constexpr int kStripWidth = 1030, kStripHeight = 23;
constexpr Shade kSilver{200, 201, 205};  // a touch of blue keeps the grey from looking dull

// Smoothly interpolated value noise along one row: fibres of about `length` pixels.
double fibre(std::uint64_t seed, int row, double x, double length) {
  const double u = x / length;
  const double cell = std::floor(u);
  const double t = u - cell;
  const double smooth = t * t * (3 - 2 * t);
  const auto k = static_cast<std::int64_t>(cell);
  return noiseAt(seed, row, k) + (noiseAt(seed, row, k + 1) - noiseAt(seed, row, k)) * smooth;
}

// Brightness offset of one row of brushing, before rows are blended with their neighbours.
double brushing(int row, int x) {
  return 0.9 * noiseAt(1, row, -1)      // the row's own tone
         + 2.2 * fibre(2, row, x, 140)  // long, faint sweeps
         + 2.0 * fibre(3, row, x, 37)   // streaks
         + 1.4 * fibre(4, row, x, 9)    // short scratches
         + 0.8 * noiseAt(5, row, x);    // grain
}

Image brushedStrip() {
  Image image(kStripWidth, kStripHeight, 3);
  for (int y = 0; y < kStripHeight; ++y) {
    // Rows wrap around, so the strip tiles downward without a seam.
    const int above = (y + kStripHeight - 1) % kStripHeight, below = (y + 1) % kStripHeight;
    for (int x = 0; x < kStripWidth; ++x) {
      const double offset =
          0.6 * brushing(y, x) + 0.2 * brushing(above, x) + 0.2 * brushing(below, x);
      putShade(image, x, y, brighter(kSilver, 3.4 * offset));
    }
  }
  return image;
}

Shade averageOf(const Image& image) {
  ShadeSum sum;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.at(x, y);
      sum.add({double(p[0]), double(p[1]), double(p[2])});
    }
  }
  return sum.average();
}

constexpr int kMarkSize = 13;

// One sample of an option mark at (px, py), the mark's centre at (0, 0).
Shade markSample(double px, double py, bool selected, Shade panel) {
  const double r = std::sqrt(px * px + py * py);
  // A soft shadow below and to the right seats the button in the metal.
  const double sx = px - 0.6, sy = py - 0.8;
  if (r > 6.5) {
    return std::sqrt(sx * sx + sy * sy) <= 6.6 ? mix(panel, Shade{90, 92, 100}, 0.45) : panel;
  }
  if (r > 5.5) return shadeOf(0x1C5180);  // a dark blue rim, akin to the buttons' frame
  // A sunken white face: shaded at the upper left, bright at the lower right.
  const double t = std::clamp((px + py + 7.0) / 14.0, 0.0, 1.0);
  const Shade face = mix(shadeOf(0xD4D2C8), shadeOf(0xFFFFFF), t);
  if (!selected || r > 3.2) return face;
  // The red-orange dot, lit from the upper left.
  const double dx = px + 0.7, dy = py + 0.7;
  const double d = std::sqrt(dx * dx + dy * dy) / 3.7;
  return mix(shadeOf(0xFFA070), shadeOf(0xC83200), std::clamp(d, 0.0, 1.0));
}

Image optionMark(bool selected, Shade panel) {
  constexpr int kSamples = 16;
  constexpr double kCentre = kMarkSize / 2.0;
  return supersampled(kMarkSize, kMarkSize, kSamples, [&](int, int, double px, double py) {
    return markSample(px - kCentre, py - kCentre, selected, panel);
  });
}

}  // namespace

std::vector<NamedPicture> dialogPictures() {
  Image strip = brushedStrip();
  // The marks' corners take the strip's mean tone, so they blend into whatever rows they lie on.
  const Shade panel = averageOf(strip);
  std::vector<NamedPicture> pictures;
  pictures.push_back({"dialog/option-unselected.png", optionMark(false, panel)});
  pictures.push_back({"dialog/option-selected.png", optionMark(true, panel)});
  pictures.push_back({"dialog/brushed-strip.png", std::move(strip)});
  return pictures;
}

}  // namespace artgen
