// The title-bar zooms of the settings dialog: out of the point where the pointer was when it
// opened, and back into that same point when it closes, wherever the pointer is by then.
#include "app/vostrel_b.h"

namespace kel::app {

namespace {

platform::PixelRect PointRect(std::int16_t x, std::int16_t y) {
  return {x, y, 0, 0};
}

// A window whose rectangle cannot be read zooms from or to an empty rectangle at the corner.
platform::PixelRect WindowRectangle(platform::Platform& os, platform::NativeHandle window) {
  return os.WindowRect(window).value_or(platform::PixelRect{});
}

}  // namespace

void Vostrel_B::ZoomOpen(platform::NativeHandle window) {
  platform::Platform& os = App.Os();
  os.AnimateZoom(PointRect(ZoomOriginX, ZoomOriginY), WindowRectangle(os, window));
}

void Vostrel_B::ZoomClose(platform::NativeHandle window) {
  platform::Platform& os = App.Os();
  os.AnimateZoom(WindowRectangle(os, window), PointRect(ZoomOriginX, ZoomOriginY));
}

}  // namespace kel::app
