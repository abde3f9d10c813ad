#include "platform/desktop_sources.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/damage.h"

namespace kel::platform {

namespace {

// Pictures are read in bands of about this many bytes when they are scaled.
constexpr std::int64_t kBandBytes = 1 << 20;

// A settings program's preview: well under a quarter of the screen. A monitor of a screen
// made of two by two is a quarter exactly, and shows the part under it.
bool IsPreview(PixelRect window, PixelSize screen) {
  return Area(window) * 4 < std::int64_t{screen.width} * screen.height;
}

// A picture of the screen is no larger than twice the screen each way: anything larger is not
// one, and would cost more than a start-up can spend to read.
bool Plausible(PixelSize picture, PixelSize screen) {
  return picture.width > 0 && picture.height > 0 &&
         picture.width <= 2 * std::max(screen.width, 1) &&
         picture.height <= 2 * std::max(screen.height, 1);
}

PixelTarget PartOf(PixelTarget target, PixelRect area) {
  return {target.pixels + static_cast<std::ptrdiff_t>(area.y) * target.stride + area.x, area.width,
          area.height, target.stride};
}

void FillBlack(PixelTarget target, PixelRect area) {
  for (int y = area.y; y < area.y + area.height; ++y) {
    std::fill_n(target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride + area.x, area.width,
                Pixel{0});
  }
}

// Black around `place`: the bands above and below it and the sides beside it.
void FillBlackAround(PixelTarget target, PixelRect place) {
  FillBlack(target, {0, 0, target.width, place.y});
  FillBlack(target,
            {0, place.y + place.height, target.width, target.height - place.y - place.height});
  FillBlack(target, {0, place.y, place.x, place.height});
  FillBlack(target,
            {place.x + place.width, place.y, target.width - place.x - place.width, place.height});
}

// Where each of `to` cells begins among `from` ones, spread evenly; one more entry for the end.
std::vector<int> Spans(int from, int to) {
  std::vector<int> starts(static_cast<std::size_t>(to) + 1);
  for (int i = 0; i <= to; ++i) {
    starts[static_cast<std::size_t>(i)] = static_cast<int>(std::int64_t{from} * i / to);
  }
  return starts;
}

// `part` of the source scaled into `into`: each pixel is the average of the pixels it covers,
// or the one pixel under it where it covers less than one.
bool ReadScaled(DesktopSource& source, PixelRect part, PixelTarget into) {
  const int bandRows = static_cast<int>(
      std::clamp<std::int64_t>(kBandBytes / (std::int64_t{part.width} * 4), 1, part.height));
  std::vector<Pixel> band(static_cast<std::size_t>(part.width) * bandRows);
  int bandTop = 0;
  int bandHeight = 0;
  const auto sourceRow = [&](int y) -> const Pixel* {
    if (y < bandTop || y >= bandTop + bandHeight) {
      bandTop = y;
      bandHeight = std::min(bandRows, part.height - y);
      if (!source.Read({part.x, part.y + y, part.width, bandHeight},
                       {band.data(), part.width, bandHeight, part.width})) {
        bandHeight = 0;
        return nullptr;
      }
    }
    return band.data() + static_cast<std::ptrdiff_t>(y - bandTop) * part.width;
  };
  const std::vector<int> columns = Spans(part.width, into.width);
  const std::vector<int> rows = Spans(part.height, into.height);
  std::vector<std::array<std::uint64_t, 3>> sums(static_cast<std::size_t>(into.width));
  std::vector<std::uint64_t> counts(static_cast<std::size_t>(into.width));
  for (int y = 0; y < into.height; ++y) {
    std::fill(sums.begin(), sums.end(), std::array<std::uint64_t, 3>{});
    std::fill(counts.begin(), counts.end(), 0);
    const int top = rows[static_cast<std::size_t>(y)];
    const int bottom = std::max(top + 1, rows[static_cast<std::size_t>(y) + 1]);
    for (int from = top; from < bottom; ++from) {
      const Pixel* row = sourceRow(from);
      if (row == nullptr) return false;
      for (int x = 0; x < into.width; ++x) {
        const auto cell = static_cast<std::size_t>(x);
        const int left = columns[cell];
        const int right = std::max(left + 1, columns[cell + 1]);
        for (int i = left; i < right; ++i) {
          sums[cell][0] += (row[i] >> 16) & 0xFF;
          sums[cell][1] += (row[i] >> 8) & 0xFF;
          sums[cell][2] += row[i] & 0xFF;
        }
        counts[cell] += static_cast<std::uint64_t>(right - left);
      }
    }
    Pixel* out = into.pixels + static_cast<std::ptrdiff_t>(y) * into.stride;
    for (int x = 0; x < into.width; ++x) {
      const auto cell = static_cast<std::size_t>(x);
      const std::uint64_t n = counts[cell];
      const auto average = [&](int c) { return static_cast<Pixel>((sums[cell][c] + n / 2) / n); };
      out[x] = (average(0) << 16) | (average(1) << 8) | average(2);
    }
  }
  return true;
}

bool Show(DesktopSource& source, const DesktopFit& fit, PixelTarget into) {
  const PixelTarget place = PartOf(into, fit.place);
  const bool asItIs = fit.part.width == fit.place.width && fit.part.height == fit.place.height;
  if (!(asItIs ? source.Read(fit.part, place) : ReadScaled(source, fit.part, place))) {
    return false;
  }
  FillBlackAround(into, fit.place);
  return true;
}

}  // namespace

std::optional<DesktopFit> FitDesktop(PixelSize picture, PixelRect window, PixelSize screen) {
  if (picture.width <= 0 || picture.height <= 0 || window.Empty()) return std::nullopt;
  const PixelRect whole{0, 0, picture.width, picture.height};
  if (picture.width == window.width && picture.height == window.height) {
    return DesktopFit{whole, whole};
  }
  if (!IsPreview(window, screen) && Intersect(window, whole) == window) {
    return DesktopFit{window, {0, 0, window.width, window.height}};
  }
  // As wide as the window, unless that makes it taller than the window.
  int width = window.width;
  auto height = static_cast<int>(std::int64_t{picture.height} * width / picture.width);
  if (height > window.height) {
    height = window.height;
    width = static_cast<int>(std::int64_t{picture.width} * height / picture.height);
  }
  width = std::max(width, 1);
  height = std::max(height, 1);
  return DesktopFit{whole,
                    {(window.width - width) / 2, (window.height - height) / 2, width, height}};
}

std::optional<std::size_t> ShowDesktopFrom(std::span<DesktopSource* const> sources,
                                           PixelRect window, PixelSize screen, PixelTarget into) {
  const PixelRect all{0, 0, into.width, into.height};
  // The window is as large as its picture.
  const PixelRect shown{window.x, window.y, into.width, into.height};
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::optional<PixelSize> picture = sources[i]->PictureSize();
    if (!picture || !Plausible(*picture, screen)) continue;
    const std::optional<DesktopFit> fit = FitDesktop(*picture, shown, screen);
    if (fit && Show(*sources[i], *fit, into)) return i;
  }
  FillBlack(into, all);
  return std::nullopt;
}

}  // namespace kel::platform
