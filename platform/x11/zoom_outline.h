// The title-bar zoom drawn on the X screen: an outline made of four thin override-redirect
// windows, moved frame by frame and destroyed at the end, so whatever lay under it is
// exposed and drawn again by its owner; nothing is left on the screen.
#pragma once

#include "platform/platform.h"
#include "platform/x11/connection.h"

namespace kel::platform::x11 {

// Blocks for the animation's 200 ms.
void AnimateZoomOutline(const Connection& connection, PixelRect from, PixelRect to);

}  // namespace kel::platform::x11
