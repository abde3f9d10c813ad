// The title-bar zooms of the settings dialog: out of the point where the pointer was when it
// opened, and back into that same point when it closes, wherever the pointer is by then.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kel::dialog {

struct TitleBarZoom {
  // Where the pointer was when the dialog opened. It lives as long as the program, so a dialog
  // made again zooms back to the same point.
  std::int16_t OriginX = 0;
  std::int16_t OriginY = 0;

  void Open(platform::Platform& os, platform::NativeHandle window) const;
  void Close(platform::Platform& os, platform::NativeHandle window) const;
};

}  // namespace kel::dialog
