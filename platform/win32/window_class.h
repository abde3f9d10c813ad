// The window class every one of our native windows belongs to, so a window under the pointer
// can be told apart from another program's.
#pragma once

#include <windows.h>

namespace kel::platform::win32 {

inline constexpr wchar_t kFormClassName[] = L"KelvadrinForm";

// Whether a top-level window is one of this process's native windows.
bool IsOurFormWindow(HWND window);

}  // namespace kel::platform::win32
