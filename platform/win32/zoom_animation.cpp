// The title-bar zoom between two rectangles of the screen.
#include "platform/win32/win32_platform.h"

namespace kel::platform::win32 {
namespace {

RECT ScreenRectOf(const PixelRect& area, POINT origin) {
  return {origin.x + area.x, origin.y + area.y, origin.x + area.x + area.width,
          origin.y + area.y + area.height};
}

}  // namespace

void Win32Platform::AnimateZoom(PixelRect from, PixelRect to) {
  const POINT origin = VirtualOrigin();
  const RECT start = ScreenRectOf(from, origin);
  const RECT end = ScreenRectOf(to, origin);
  // No window to clip to: the animation may cross the whole work area.
  DrawAnimatedRects(nullptr, IDANI_CAPTION, &start, &end);
}

}  // namespace kel::platform::win32
