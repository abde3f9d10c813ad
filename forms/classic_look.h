// Pieces of the classic three-dimensional look, drawn in the system's colours: raised and
// sunken frames, the arrow of a scroll or drop-down button, the dithered scroll track.
#pragma once

#include "forms/surface.h"

namespace kel::forms {

class Runtime;

enum class ArrowDirection { Up, Down };

// A raised button face (pressed: flat, with a shadow line) filling `area`; `clip` in the same
// pixels as `area`.
void DrawButtonFace(Runtime& app, Surface& target, const PixelRect& area, bool pressed,
                    const PixelRect& clip);
// The two-pixel sunken border of a text field around `area`.
void DrawSunkenBorder(Runtime& app, Surface& target, const PixelRect& area, const PixelRect& clip);
// A solid triangle centred in `area`; a pressed button's arrow sits one pixel down and right.
void DrawArrow(Runtime& app, Surface& target, const PixelRect& area, ArrowDirection direction,
               bool enabled, bool pressed, const PixelRect& clip);
void DrawScrollTrack(Runtime& app, Surface& target, const PixelRect& area, const PixelRect& clip);

}  // namespace kel::forms
