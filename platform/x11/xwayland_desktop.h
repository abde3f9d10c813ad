// The desktop under XWayland. There the root window holds none of the Wayland clients'
// pictures, so reading it gives black where the desktop is; the desktop portal's screenshot is
// the desktop instead (GNOME's way for a program to see the screen).
#pragma once

#include "platform/platform.h"

namespace kel::platform::x11 {

// True when the session's display server is a Wayland compositor, which this X server serves.
bool UnderWaylandSession();

// Fills `target` (the size of `area`) with the part of the portal's screenshot of a screen of
// `screen`'s size that lies under `area`, black where the screen does not reach. False, and
// `target` as it was, when the portal gave no picture in time.
bool ReadDesktopThroughPortal(PixelRect area, PixelSize screen, PixelTarget target);

}  // namespace kel::platform::x11
