// Where the pointer is, and whose window lies under a point of the screen.
#include "platform/win32/handles.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/window_class.h"

namespace kel::platform::win32 {

std::optional<PixelPoint> Win32Platform::PointerPosition() {
  POINT pointer{};
  if (!GetCursorPos(&pointer)) return std::nullopt;
  const POINT origin = VirtualOrigin();
  return PixelPoint{pointer.x - origin.x, pointer.y - origin.y};
}

WindowAtPoint Win32Platform::WindowAt(PixelPoint screenPoint) {
  const POINT origin = VirtualOrigin();
  const HWND under = WindowFromPoint({screenPoint.x + origin.x, screenPoint.y + origin.y});
  const HWND top = under != nullptr ? GetAncestor(under, GA_ROOT) : nullptr;
  // The desktop and the shell's window behind the icons are nobody's window.
  if (top == nullptr || top == GetDesktopWindow() || top == GetShellWindow()) return {};
  if (IsOurFormWindow(top)) {
    // Over the title bar or the frame the point lies outside the client area.
    POINT inClient{screenPoint.x + origin.x, screenPoint.y + origin.y};
    ScreenToClient(top, &inClient);
    return {WindowAtPoint::Kind::Ours, ToHandle(top), {inClient.x, inClient.y}};
  }
  return {WindowAtPoint::Kind::Foreign, 0, {}};
}

}  // namespace kel::platform::win32
