#include "platform/headless/headless_font.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kel::platform::headless {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHalfWidth(char32_t c) {
  return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    if (length == 0 || i + length > utf8.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = valid && (next >> 6) == 2;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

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
