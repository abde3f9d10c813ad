// Window handles as the seam carries them. Handles are 32-bit values sign-extended on 64-bit
// Windows, so a number read from a command line names the same window either way.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/platform.h"

namespace kel::platform::win32 {

inline HWND ToHwnd(NativeHandle handle) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
}

inline NativeHandle ToHandle(HWND window) {
  return static_cast<NativeHandle>(reinterpret_cast<std::uintptr_t>(window));
}

}  // namespace kel::platform::win32
