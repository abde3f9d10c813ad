/*
 * Decides whether a window is one of ours by checking that its owning process is this one and that
 * its class name matches.
 */
#include "platform/win32/window_class.h"

#include <cwchar>
#include <iterator>

namespace kel::platform::win32 {

bool IsOurFormWindow(HWND window) {
  DWORD process = 0;
  if (window == nullptr || GetWindowThreadProcessId(window, &process) == 0 ||
      process != GetCurrentProcessId()) {
    return false;
  }
  // The extra slot means a longer class name is not cut down to a matching prefix.
  wchar_t className[std::size(kFormClassName) + 1] = {};
  const int length = GetClassNameW(window, className, static_cast<int>(std::size(className)));
  return length > 0 && std::wcscmp(className, kFormClassName) == 0;
}

}  // namespace kel::platform::win32
