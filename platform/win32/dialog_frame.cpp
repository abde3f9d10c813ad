#include "platform/win32/dialog_frame.h"

namespace kel::platform::win32 {

RECT DialogOuterRect(const PixelRect& placement, POINT origin, DWORD style) {
  RECT frame{0, 0, placement.width, placement.height};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const LONG left = origin.x + placement.x;
  const LONG top = origin.y + placement.y;
  return {left, top, left + frame.right - frame.left, top + frame.bottom - frame.top};
}

}  // namespace kel::platform::win32
