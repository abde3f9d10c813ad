// The colours of the user's scheme, by the system's index.
#include "platform/win32/colour_ref.h"
#include "platform/win32/win32_platform.h"

namespace kel::platform::win32 {

std::optional<Pixel> Win32Platform::SystemColour(int index) {
  // The system has a brush for exactly the indexes it knows; GetSysColor alone answers 0 for
  // any other.
  if (index < 0 || GetSysColorBrush(index) == nullptr) return std::nullopt;
  return PixelOf(GetSysColor(index));
}

}  // namespace kel::platform::win32
