// The frame a window manager puts around a window, as it says in _NET_FRAME_EXTENTS.
#pragma once

#include <X11/Xlib.h>

#include "platform/platform.h"
#include "platform/x11/connection.h"

namespace kel::platform::x11 {

// The window's own rectangle grown by its frame; unchanged for a window without one. A window
// not yet framed has its frame's outer corner where it stands (north-west gravity).
PixelRect WithFrame(const Connection& connection, Window window, PixelRect own);

}  // namespace kel::platform::x11
