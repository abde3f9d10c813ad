// The monitors of an X screen: which one is the primary, and the density the desktop asks for.
#pragma once

#include <X11/Xlib.h>

#include "platform/platform.h"

namespace kel::platform::x11 {

// The primary monitor's area: RandR's primary monitor or output, else its first lit CRTC, else
// Xinerama's first head, else the whole root window (`screen`).
PixelRect PrimaryMonitorArea(Display* display, Window root, PixelSize screen);

// Device pixels per design pixel from the desktop's Xft.dpi resource ("192", "144.5"); 1 without
// it.
int DesktopScale(Display* display);

}  // namespace kel::platform::x11
