// The frame of a dialog window: fixed size, a title bar with the program's icon, a close box
// and a minimise box, and nothing to resize it by.
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace kel::platform::win32 {

inline constexpr DWORD kDialogStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// The outer rectangle, in the system's screen coordinates, of a dialog whose outer top-left
// corner is at placement's corner and whose client area has placement's size. `origin` is the
// virtual screen's corner, where the portable side starts counting. The frame is the one the
// system draws at `dpi` (a monitor's density), where it can say.
RECT DialogOuterRect(const PixelRect& placement, POINT origin, DWORD style, UINT dpi);

}  // namespace kel::platform::win32
