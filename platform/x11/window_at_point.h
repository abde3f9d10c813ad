// The topmost top-level window under a point of the screen, as the X server stacks them.
#pragma once

#include <X11/Xlib.h>

#include "platform/platform.h"
#include "platform/x11/connection.h"

namespace kel::platform::x11 {

// The root's child under a point, or 0.
Window FrameAt(const Connection& connection, PixelPoint screenPoint);

}  // namespace kel::platform::x11
