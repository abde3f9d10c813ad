/*
 * Tells whether this X server runs inside a Wayland session and, for reads of the screen there,
 * takes pixels from the desktop portal's screenshot. A full-screen area is shot straight into the
 * target; any other area is shot whole into a temporary buffer and cut out into a target cleared
 * to black.
 */
#include "platform/x11/xwayland_desktop.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/damage.h"
#include "platform/portal/desktop_portal.h"

namespace kel::platform::x11 {

bool UnderWaylandSession() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An empty WAYLAND_DISPLAY counts as no Wayland session.
  return wayland != nullptr && *wayland != '\0';
}

bool ReadDesktopThroughPortal(PixelRect area, PixelSize screen, PixelTarget target) {
  if (area == PixelRect{0, 0, screen.width, screen.height}) {
    return portal::ScreenshotThroughPortal(target, portal::kScreenshotWaitMs) ==
           portal::PortalAnswer::Picture;
  }
  // A part of the screen: the whole screenshot first, then the part under the area.
  std::vector<Pixel> whole(static_cast<std::size_t>(screen.width) * screen.height);
  if (portal::ScreenshotThroughPortal({whole.data(), screen.width, screen.height, screen.width},
                                      portal::kScreenshotWaitMs) != portal::PortalAnswer::Picture) {
    // The target has not been touched yet, so it stays as it was.
    return false;
  }
  // Clearing first keeps black wherever the area lies off the screen.
  for (int y = 0; y < target.height; ++y) {
    Pixel* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
    std::fill_n(row, target.width, Pixel{0});
  }
  // For example, area {-10, 0, 50, 20} on a 1920x1080 screen has its on-screen part starting at
  // screen column 0, and that part lands at target column 10.
  const PixelRect visible = Intersect(area, {0, 0, screen.width, screen.height});
  for (int y = visible.y; y < visible.y + visible.height; ++y) {
    const Pixel* from = whole.data() + static_cast<std::ptrdiff_t>(y) * screen.width + visible.x;
    Pixel* to = target.pixels + static_cast<std::ptrdiff_t>(y - area.y) * target.stride +
                (visible.x - area.x);
    std::copy_n(from, visible.width, to);
  }
  return true;
}

}  // namespace kel::platform::x11
