/*
 * Computes a dialog's outer screen rectangle from its client size and placement. It uses the
 * per-monitor frame function when the system has it and the density-blind one otherwise, and looks
 * that function up only once per process.
 */
#include "platform/win32/dialog_frame.h"

namespace kel::platform::win32 {

namespace {

using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// Windows 10 on: the frame at a monitor's own density. Looked up once, so older systems run.
AdjustForDpiFunction AdjustForDpi() {
  static const AdjustForDpiFunction function = [] {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 != nullptr ? reinterpret_cast<AdjustForDpiFunction>(reinterpret_cast<void*>(
                                   GetProcAddress(user32, "AdjustWindowRectExForDpi")))
                             : nullptr;
  }();
  return function;
}

}  // namespace

RECT DialogOuterRect(const PixelRect& placement, POINT origin, DWORD style, UINT dpi) {
  RECT frame{0, 0, placement.width, placement.height};
  // If the per-density call is missing, the density is zero or the call fails, the frame is
  // rebuilt from the client size before the older function adjusts it.
  if (const auto adjust = AdjustForDpi();
      adjust == nullptr || dpi == 0 || !adjust(&frame, style, FALSE, 0, dpi)) {
    frame = {0, 0, placement.width, placement.height};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
  }
  // Only the size comes from the adjusted frame. The corner is placement's corner shifted by
  // origin: placement at (10, 20) with origin (-1920, 0) gives left -1910, top 20.
  const LONG left = origin.x + placement.x;
  const LONG top = origin.y + placement.y;
  return {left, top, left + frame.right - frame.left, top + frame.bottom - frame.top};
}

}  // namespace kel::platform::win32
