// The topmost top-level window under a point of the screen, as the X server stacks them:
// a window manager's frame stands for the client inside it.
#pragma once

#include <X11/Xlib.h>

#include "platform/platform.h"
#include "platform/x11/connection.h"

namespace kel::platform::x11 {

struct TopLevelHit {
  Window frame = 0;   // the root's child under the point; 0 when only the root is there
  Window client = 0;  // the application's window in it (the frame when it has none)
};

// The root's child under a point, or 0.
Window FrameAt(const Connection& connection, PixelPoint screenPoint);

// The client in a frame, the frame itself when none is marked as one.
TopLevelHit ClientIn(const Connection& connection, Window frame);

}  // namespace kel::platform::x11
