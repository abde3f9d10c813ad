// Which font file draws a family the program names. The dialog was laid out for Windows'
// Japanese UI fonts; on Linux those names are answered with the IPA fonts of the same
// shape, inside this program only (the user's font configuration is left as it is).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kel::platform::x11 {

// How fontconfig says a face should be rasterised.
enum class Hinting { None, Slight, Full };

struct ResolvedFont {
  std::string file;
  int faceIndex = 0;
  std::string family;  // as the font names itself
  int pixelSize = 0;   // the em height in pixels at 96 dots per inch
  Hinting hinting = Hinting::Slight;
  bool antialias = true;
  bool embolden = false;  // a bold asked of a face without one
};

// The family fontconfig is asked for instead of a Windows font name, or the name itself.
std::string_view SubstituteFamily(std::string_view family);

// Points at 96 dots per inch, rounded as the system rounds a font height (9.75 pt is 13 px).
int PixelSizeOf(double points);

// nullopt only when fontconfig knows no font at all. With `mustDraw`, the best face that has
// that character (for text the family's own face lacks).
std::optional<ResolvedFont> ResolveFont(const FontSpec& spec,
                                        std::optional<char32_t> mustDraw = std::nullopt);

}  // namespace kel::platform::x11
