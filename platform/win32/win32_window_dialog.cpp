// The messages a dialog window needs beyond those of the display: the close box, key up, typed
// text, the keyboard coming and going, and the pointer shape over the window.
#include "platform/display_scale.h"
#include "platform/win32/keyboard_state.h"
#include "platform/win32/win32_window.h"

namespace kel::platform::win32 {
namespace {

const wchar_t* CursorOf(PointerShape shape) {
  switch (shape) {
    case PointerShape::Busy:
      return IDC_WAIT;
    case PointerShape::Hand:
      return IDC_HAND;
    case PointerShape::Arrow:
      break;
  }
  return IDC_ARROW;
}

}  // namespace

std::optional<LRESULT> Win32Window::HandleDialogMessage(UINT message, WPARAM w, LPARAM l) {
  // A handler may unload the form and so destroy this object: after an event, only locals.
  const HWND window = window_;
  switch (message) {
    case WM_CLOSE:
      // The form runs its unload and then destroys the window itself.
      if (role_ != WindowRole::Dialog) return std::nullopt;
      events_.CloseRequested();
      return 0;
    case WM_SYSKEYDOWN:
      if (role_ != WindowRole::Dialog || !takesInput_) return std::nullopt;
      // Alt+F4 and Alt+Space keep working on a dialog's frame.
      events_.KeyDown(static_cast<int>(w), ShiftState());
      return DefWindowProcW(window, message, w, l);
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (!takesInput_) return std::nullopt;
      events_.KeyUp(static_cast<int>(w), ShiftState());
      if (message == WM_SYSKEYUP) return DefWindowProcW(window, message, w, l);
      return 0;
    case WM_CHAR:
      if (!takesInput_) return std::nullopt;
      if (const std::optional<std::string> text = typing_.Take(static_cast<char16_t>(w))) {
        events_.CharTyped(*text);
      }
      return 0;
    case WM_UNICHAR:
      // TRUE to the probe tells an input method that whole code points are welcome.
      if (w == UNICODE_NOCHAR) return TRUE;
      if (!takesInput_) return std::nullopt;
      if (const std::optional<std::string> text =
              TypedCharacters::OfCodePoint(static_cast<char32_t>(w))) {
        events_.CharTyped(*text);
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (!takesInput_) return std::nullopt;
      events_.FocusChanged(message == WM_SETFOCUS);
      return 0;
    case WM_DPICHANGED: {
      if (role_ != WindowRole::Dialog) return std::nullopt;
      // Dragged onto a monitor of another density: the form grows or shrinks by whole pixels
      // there, its corner where the system suggests.
      const RECT& suggested = *reinterpret_cast<const RECT*>(l);
      const PixelPoint corner{suggested.left - origin_.x, suggested.top - origin_.y};
      events_.ScaleChanged(ScaleOfDpi(LOWORD(w)), corner);
      if (!IsWindow(window)) return 0;
      dialogPlacement_.x = corner.x;
      dialogPlacement_.y = corner.y;
      Move(dialogPlacement_);
      return 0;
    }
    case WM_SETCURSOR:
      // Over the frame the system's sizing and arrow pointers stay.
      if (reinterpret_cast<HWND>(w) != window || LOWORD(l) != HTCLIENT) return std::nullopt;
      if (ShowPointerShape()) return TRUE;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

bool Win32Window::ShowPointerShape() {
  const HCURSOR cursor = LoadCursorW(nullptr, CursorOf(pointerShape_));
  if (cursor == nullptr) return false;
  SetCursor(cursor);
  return true;
}

void Win32Window::SetPointerShape(PointerShape shape) {
  pointerShape_ = shape;
  if (window_ == nullptr) return;
  // The new shape shows at once when the pointer is over the window, not at its next move.
  POINT pointer{};
  if (GetCursorPos(&pointer) && WindowFromPoint(pointer) == window_ &&
      SendMessageW(window_, WM_NCHITTEST, 0, MAKELPARAM(pointer.x, pointer.y)) == HTCLIENT) {
    ShowPointerShape();
  }
}

void Win32Window::TakeKeyboard() {
  if (window_ == nullptr) return;
  SetForegroundWindow(window_);
  SetFocus(window_);
}

}  // namespace kel::platform::win32
