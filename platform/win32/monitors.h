// The monitors as Windows sees them: which one is the primary and the density of each.
#pragma once

#include <windows.h>

namespace kel::platform::win32 {

// Dots per inch of a monitor: its own where the system says (Windows 8.1 on), the system's
// otherwise.
UINT MonitorDpi(HMONITOR monitor);

}  // namespace kel::platform::win32
