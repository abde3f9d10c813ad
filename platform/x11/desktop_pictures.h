// The pictures of the desktop an X server holds for a display inside a screen-saver host's
// window, in the order they are tried: the screenshot the host leaves on that window, the
// wallpaper desktop programs publish on the root, and the screen as it is now. Ids left behind
// by programs that have gone name nothing, or something else: every request about them is
// trapped, and a source whose picture cannot be had simply has none.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/desktop_sources.h"
#include "platform/x11/connection.h"

namespace kel::platform::x11 {

// Reads `area` of a drawable into `into`, as large as the area; false when the server refuses.
using DrawableReader = std::function<bool(Drawable source, PixelRect area, PixelTarget into)>;

std::vector<std::unique_ptr<DesktopSource>> HostedDesktopSources(Connection& connection,
                                                                 Window host,
                                                                 const DrawableReader& read);

// Where a window's top-left corner lies on the screen; the origin when it cannot be told.
PixelPoint OriginOnScreen(Connection& connection, Window window);

}  // namespace kel::platform::x11
