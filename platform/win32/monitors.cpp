/*
 * Finds a monitor's dots per inch and the primary monitor's area and scale. GetDpiForMonitor is
 * looked up in shcore.dll once and used when present. Otherwise, or when it fails, the screen's
 * LOGPIXELSX is used, and 96 when even that fails. Rectangles are given relative to the virtual
 * screen's origin.
 */
#include "platform/win32/monitors.h"

#include "platform/display_scale.h"
#include "platform/win32/win32_platform.h"

namespace kel::platform::win32 {

namespace {

constexpr int kMonitorEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// Looked up once: Windows 7 and 8 have no such function, and the program still runs there.
GetDpiForMonitorFunction DpiForMonitorFunction() {
  // The lookup runs once for the process; the module stays loaded, so the pointer remains usable.
  static const GetDpiForMonitorFunction function = [] {
    HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return shcore != nullptr ? reinterpret_cast<GetDpiForMonitorFunction>(reinterpret_cast<void*>(
                                   GetProcAddress(shcore, "GetDpiForMonitor")))
                             : nullptr;
  }();
  return function;
}

UINT SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace

UINT MonitorDpi(HMONITOR monitor) {
  UINT x = 0;
  UINT y = 0;
  if (const auto function = DpiForMonitorFunction();
      function != nullptr && monitor != nullptr &&
      SUCCEEDED(function(monitor, kMonitorEffectiveDpi, &x, &y)) && x > 0) {
    return x;
  }
  return SystemDpi();
}

Monitor Win32Platform::PrimaryMonitor() {
  const POINT origin = VirtualOrigin();
  HMONITOR primary = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (primary == nullptr || !GetMonitorInfoW(primary, &info)) {
    const PixelSize screen = ScreenSize();
    return {{0, 0, screen.width, screen.height}, ScaleOfDpi(SystemDpi())};
  }
  // Example: with the virtual screen starting at (-1920, 0), a primary at left 0 maps to x 1920.
  const RECT& area = info.rcMonitor;
  return {
      {area.left - origin.x, area.top - origin.y, area.right - area.left, area.bottom - area.top},
      ScaleOfDpi(MonitorDpi(primary))};
}

}  // namespace kel::platform::win32
