/*
 * Draws text as solid boxes. Each character advances half the line height if it is ASCII or
 * half-width katakana, and the full height otherwise. Its box runs from row 2 down to just above
 * the baseline and leaves the last column of its cell clear. Measuring and rendering both go
 * through Advance, so the mask width always equals the measured width.
 */
#include "platform/headless/headless_font.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/utf8.h"

namespace kel::platform::headless {

namespace {

bool IsHalfWidth(char32_t c) {
  return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F);
}

}  // namespace

HeadlessFont::HeadlessFont(const FontSpec& spec)
    : lineHeight_(std::max(2, static_cast<int>(std::lround(spec.points * 96.0 / 72.0)))),
      ascent_(lineHeight_ - std::max(1, lineHeight_ / 4)),
      underline_(spec.underline) {}

FontMetrics HeadlessFont::Metrics() const {
  return {ascent_, lineHeight_ - ascent_, lineHeight_};
}

int HeadlessFont::Advance(char32_t character) const {
  return IsHalfWidth(character) ? HalfWidth() : FullWidth();
}

int HeadlessFont::MeasureText(std::string_view utf8) const {
  int width = 0;
  for (char32_t c : DecodeUtf8(utf8)) width += Advance(c);
  return width;
}

TextMask HeadlessFont::RenderText(std::string_view utf8) const {
  TextMask mask;
  mask.advance = MeasureText(utf8);
  mask.width = mask.advance;
  mask.height = lineHeight_;
  mask.baseline = ascent_;
  mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
  const auto ink = [&](int x, int y) {
    mask.coverage[static_cast<std::size_t>(y) * mask.width + x] = 255;
  };
  int pen = 0;
  for (char32_t c : DecodeUtf8(utf8)) {
    const int advance = Advance(c);
    // Spaces, ASCII and ideographic, keep their advance but get no ink.
    if (c != U' ' && c != U'\u3000') {
      for (int y = 2; y < ascent_; ++y)
        for (int x = pen; x < pen + std::max(advance - 1, 1); ++x) ink(x, y);
    }
    pen += advance;
  }
  if (underline_ && ascent_ + 1 < mask.height) {
    for (int x = 0; x < mask.width; ++x) ink(x, ascent_ + 1);
  }
  return mask;
}

}  // namespace kel::platform::headless
