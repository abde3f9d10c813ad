// Keys as the forms runtime knows them: the virtual-key numbers its handlers were written
// against (letters and digits are their capitals, Shift 16, Ctrl 17, Alt 18, ...).
#pragma once

#include <X11/Xlib.h>

namespace kel::platform::x11 {

// Keys without a virtual-key number arrive with their X key code.
int KeyCodeOf(KeySym symbol, unsigned hardwareCode);
// Shift 1, Ctrl 2, Alt 4, added together.
int ShiftStateOf(unsigned modifierState);
// Mouse buttons held: Left 1, Right 2, Middle 4, added together.
int ButtonsHeldOf(unsigned modifierState);

}  // namespace kel::platform::x11
