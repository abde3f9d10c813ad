/*
 * Builds the shift_mask bits from GetKeyState, which is negative while a key is held down.
 */
#include "platform/win32/keyboard_state.h"

#include <windows.h>

#include "platform/platform.h"

namespace kel::platform::win32 {

int ShiftState() {
  return (GetKeyState(VK_SHIFT) < 0 ? shift_mask::kShift : 0) |
         (GetKeyState(VK_CONTROL) < 0 ? shift_mask::kCtrl : 0) |
         (GetKeyState(VK_MENU) < 0 ? shift_mask::kAlt : 0);
}

}  // namespace kel::platform::win32
