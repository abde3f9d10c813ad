// What a dialog window asks of the window manager: a frame that cannot be resized, with a
// title, the program's icon and a close box, placed with its outer corner where we say.
#pragma once

#include <X11/Xlib.h>

#include "platform/platform.h"
#include "platform/x11/connection.h"

namespace kel::platform::x11 {

// Set before the window maps; `placement` is the frame's outer top-left corner and the size
// of the client area.
void AskForDialogFrame(const Connection& connection, Window window, PixelRect placement);

// The one size the window may have (minimum = maximum) and where its frame goes.
void PinDialogPlacement(Display* display, Window window, PixelRect placement);

}  // namespace kel::platform::x11
