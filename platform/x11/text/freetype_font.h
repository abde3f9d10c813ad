// A font drawn with FreeType: measured and rendered as coverage, glyphs cached once drawn.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace kel::platform::x11 {

class FontLibrary;

// Shared by every font opened on one connection; started on the first font, so a run that
// shows no text never reads the font configuration.
std::shared_ptr<FontLibrary> StartFontLibrary();

// Never nullptr: with no font on the system, a blank face keeps the layout going.
std::unique_ptr<NativeFont> OpenFreeTypeFont(const std::shared_ptr<FontLibrary>& library,
                                             const FontSpec& spec);

}  // namespace kel::platform::x11
