// Text in a GDI font: measured with the font selected into a memory DC, and drawn white on black
// into a 32-bit DIB section whose grey levels are the coverage the forms runtime blends.
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace kel::platform::win32 {

class GdiFont final : public NativeFont {
 public:
  // `pixelsPerInch` turns the font's points into a character height in pixels.
  GdiFont(const FontSpec& spec, int pixelsPerInch);
  ~GdiFont() override;
  GdiFont(const GdiFont&) = delete;
  GdiFont& operator=(const GdiFont&) = delete;

  // False when the system could make neither the font nor a DC to draw it in.
  bool Usable() const { return font_ != nullptr && dc_ != nullptr; }
  HFONT Handle() const { return font_; }

  FontMetrics Metrics() const override;
  int MeasureText(std::string_view utf8) const override;
  TextMask RenderText(std::string_view utf8) const override;

 private:
  // Makes the DIB section at least this big; false when it cannot.
  bool EnsureCanvas(int width, int height) const;

  HFONT font_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ dcFont_ = nullptr;  // what the DC held before our font, put back before freeing
  TEXTMETRICW metrics_{};
  // The drawing surface, kept from one text to the next and grown when a text needs more.
  mutable HBITMAP canvas_ = nullptr;
  mutable HGDIOBJ dcBitmap_ = nullptr;
  mutable void* canvasBits_ = nullptr;
  mutable int canvasWidth_ = 0;
  mutable int canvasHeight_ = 0;
};

}  // namespace kel::platform::win32
