// The shift state of the keyboard as the seam carries it.
#pragma once

namespace kel::platform::win32 {

// shift_mask bits of the Shift, Ctrl and Alt keys held as the current message was sent.
int ShiftState();

}  // namespace kel::platform::win32
