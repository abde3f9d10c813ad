#include "platform/win32/start_up_input.h"

#include <vector>

namespace kel::platform::win32 {

namespace {

constexpr wchar_t kClassName[] = L"KelvadrinStartUpInput";

struct HeldMessage {
  UINT message;
  WPARAM w;
  LPARAM l;
};

HWND catcher = nullptr;
HWND display = nullptr;
std::vector<HeldMessage> held;

bool IsKeptInput(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK CatcherProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (IsKeptInput(message)) {
    if (display != nullptr && IsWindow(display)) {
      SendMessageW(display, message, w, l);
    } else {
      held.push_back({message, w, l});
    }
    return 0;
  }
  if (message == WM_CLOSE) return 0;  // Alt+F4 is a key like any other here
  return DefWindowProcW(window, message, w, l);
}

}  // namespace

void HoldInputFromTheStart() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = CatcherProcedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClassName;
  if (RegisterClassExW(&windowClass) == 0) return;
  // One pixel just off the top-left of the screen: it can hold the keyboard, and the desktop
  // copy never sees it.
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN) - 8;
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN) - 8;
  catcher = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, L"", WS_POPUP, left, top,
                            1, 1, nullptr, nullptr, instance, nullptr);
  if (catcher == nullptr) return;
  ShowWindow(catcher, SW_SHOWNOACTIVATE);
  SetForegroundWindow(catcher);
  SetFocus(catcher);
}

void HandHeldInputTo(HWND window) {
  if (catcher == nullptr || display != nullptr) return;
  display = window;
  // Hidden but alive: keys already queued for it still arrive, and go on to the display.
  ShowWindow(catcher, SW_HIDE);
  // Posted, so they run from the loop once start-up is over.
  for (const HeldMessage& message : held)
    PostMessageW(display, message.message, message.w, message.l);
  held.clear();
}

}  // namespace kel::platform::win32
