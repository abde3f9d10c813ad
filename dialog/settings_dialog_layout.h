// Where the dialog and its window stand.
#pragma once

#include "platform/platform.h"

namespace kel::dialog {

// ClientPanel fills the client area; the frame and the title bar add this much to the outer size.
inline constexpr platform::PixelSize kFrameAllowance{6, 25};
// ClientPanel's sunken border: its inner drawing area, where its controls are placed, starts this
// far in on every side.
inline constexpr int kClientPanelBorder = 2;

// The window's outer top-left corner: centred across the monitor's area, a third of the free
// height down, each division dropping its remainder toward zero.
platform::PixelPoint DialogCorner(const platform::PixelRect& monitor, platform::PixelSize outer);

}  // namespace kel::dialog
