// The headless port's font: every character is a box of ink in a cell of fixed width, so text
// layout is exact and rendered text still shows in pictures.
//
// The line is round(points * 96 / 72) pixels high (13 for 9.75 points); ASCII and half-width
// katakana advance half of that (rounded down), every other character the whole of it. A
// character's ink fills its cell but for one clear column on its right, from row 2 of the
// line to the baseline; a blank has no ink. An underline is the row below the baseline.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace kel::platform::headless {

class HeadlessFont : public NativeFont {
 public:
  explicit HeadlessFont(const FontSpec& spec);

  FontMetrics Metrics() const override;
  int MeasureText(std::string_view utf8) const override;
  TextMask RenderText(std::string_view utf8) const override;

  int HalfWidth() const { return lineHeight_ / 2; }
  int FullWidth() const { return lineHeight_; }

 private:
  int Advance(char32_t character) const;

  int lineHeight_;
  int ascent_;
  bool underline_;
};

}  // namespace kel::platform::headless
