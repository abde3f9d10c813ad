#include "dialog/title_bar_zoom.h"

namespace kel::dialog {

namespace {

platform::PixelRect PointRect(std::int16_t x, std::int16_t y) {
  return {x, y, 0, 0};
}

// A window whose rectangle cannot be read zooms from or to an empty rectangle at the corner.
platform::PixelRect WindowRectangle(platform::Platform& os, platform::NativeHandle window) {
  return os.WindowRect(window).value_or(platform::PixelRect{});
}

}  // namespace

void TitleBarZoom::Open(platform::Platform& os, platform::NativeHandle window) const {
  os.AnimateZoom(PointRect(OriginX, OriginY), WindowRectangle(os, window));
}

void TitleBarZoom::Close(platform::Platform& os, platform::NativeHandle window) const {
  os.AnimateZoom(WindowRectangle(os, window), PointRect(OriginX, OriginY));
}

}  // namespace kel::dialog
