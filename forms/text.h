// Text on surfaces: lines broken to a width, and a line drawn by blending the port's coverage
// mask in a colour, clipped, with the damage recorded like any other drawing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "forms/surface.h"
#include "platform/platform.h"

namespace kel::forms {

// Byte offsets of the UTF-8 character after or before `at` (clamped to the text).
std::size_t NextCharacter(std::string_view text, std::size_t at);
std::size_t PreviousCharacter(std::string_view text, std::size_t at);

// The text's lines: broken at line feeds, and when `width` is positive also before a word that
// would pass it (a word wider than the width is broken between characters).
std::vector<std::string> BreakLines(const platform::NativeFont& font, std::string_view text,
                                    int width);

// One line with its top-left corner at (x, top); only pixels inside `clip` change. Places are in
// the target's memory: on a scaled surface the font is one opened at the scaled size, so the
// text is drawn at the screen's density rather than grown from small pixels.
void DrawTextLine(Surface& target, const platform::NativeFont& font, std::string_view line, int x,
                  int top, Pixel ink, const PixelRect& clip);

}  // namespace kel::forms
