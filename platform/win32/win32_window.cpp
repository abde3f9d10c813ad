/*
 * Implements the native window for each role: a full-screen display or a hostless embedded window
 * is a popup shifted by the virtual screen's origin, a dialog gets its framed rectangle from
 * DialogOuterRect, and an embedded window becomes a child of its host. After creation the object's
 * pointer goes into GWLP_USERDATA and the window procedure is swapped in, so messages reach
 * Handle, which first offers each one to HandleDialogMessage. Pictures reach the screen through
 * Present, which either shows the lent DIB section as it is or copies damaged rows into a DIB
 * section of its own; Paint redraws from that same bitmap. An embedded window runs a 250 ms timer,
 * and on each tick FollowHost resizes it with its host or destroys it once the host is gone.
 */
#include "platform/win32/win32_window.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/win32/dialog_frame.h"
#include "platform/win32/handles.h"
#include "platform/win32/keyboard_state.h"
#include "platform/win32/monitors.h"
#include "platform/win32/resources.h"
#include "platform/win32/start_up_input.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_class.h"

namespace kel::platform::win32 {
namespace {

// How often an embedded window checks that its host is still there and still the same size.
constexpr UINT_PTR kHostWatchTimer = 1;
constexpr UINT kHostWatchMs = 250;

// The static initialiser registers the class once per process, when the first window is made; a
// failed registration is not retried, and CreateWindowExW then cannot find the class, so Create
// leaves window_ null.
void RegisterWindowClass() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;  // replaced per window at creation
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kIconId));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kFormClassName;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
}

// Packs the held buttons into bits, left 1, right 2 and middle 4; left and middle held together
// give 5.
int ButtonsHeldOf(WPARAM keys) {
  return ((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) |
         ((keys & MK_MBUTTON) ? 4 : 0);
}

// Only the six button messages map to a button; Handle dereferences the result only for those
// messages, so nullopt never reaches it.
std::optional<MouseButton> ButtonOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      return MouseButton::Left;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return MouseButton::Right;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// Clamps each edge, not the origin and size, so a damage rectangle {-10, 5, 30, 10} on a 100-wide
// picture becomes {0, 5, 20, 10}; a rectangle wholly outside collapses to zero width or height and
// counts as empty.
PixelRect Clipped(const PixelRect& area, int width, int height) {
  const int left = std::clamp(area.x, 0, width);
  const int top = std::clamp(area.y, 0, height);
  const int right = std::clamp(area.x + area.width, 0, width);
  const int bottom = std::clamp(area.y + area.height, 0, height);
  return {left, top, right - left, bottom - top};
}

}  // namespace

Win32Window::Win32Window(const WindowSpec& spec, WindowEvents& events, POINT origin)
    : events_(events), role_(spec.role), takesInput_(spec.takesInput), origin_(origin) {
  RegisterWindowClass();
  Create(spec);
}

Win32Window::~Win32Window() {
  // window_ is null when creation failed or after WM_DESTROY cleared it, so the window is never
  // destroyed twice.
  if (window_ == nullptr) return;
  // Our own teardown, not the host's: the window no longer reports to the form.
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

// Placement is in portable coordinates counted from the virtual screen's corner; popups are
// shifted by origin_ into system coordinates, while a child keeps its placement relative to the
// host's client area.
void Win32Window::Create(const WindowSpec& spec) {
  DWORD style = WS_POPUP | WS_CLIPCHILDREN;
  HWND parent = nullptr;
  RECT outer{spec.placement.x, spec.placement.y, spec.placement.x + spec.placement.width,
             spec.placement.y + spec.placement.height};
  switch (role_) {
    case WindowRole::FullScreenDisplay:
      OffsetRect(&outer, origin_.x, origin_.y);
      break;
    case WindowRole::Dialog:
      style = kDialogStyle;
      // The monitor is found from the dialog's corner in system coordinates, and its DPI together
      // with the style decides the outer rectangle.
      outer = DialogOuterRect(
          spec.placement, origin_, style,
          MonitorDpi(MonitorFromPoint({outer.left + origin_.x, outer.top + origin_.y},
                                      MONITOR_DEFAULTTOPRIMARY)));
      break;
    case WindowRole::Embedded:
      parent = ToHwnd(spec.parent);
      // A host handle that no longer names a window is treated like no host at all.
      if (parent != nullptr && IsWindow(parent)) {
        style = WS_CHILD | WS_CLIPSIBLINGS;
      } else {
        parent = nullptr;  // no usable host: a hidden popup that the host watch ends
        OffsetRect(&outer, origin_.x, origin_.y);
      }
      break;
  }
  window_ = CreateWindowExW(0, kFormClassName, Widen(spec.title).c_str(), style, outer.left,
                            outer.top, outer.right - outer.left, outer.bottom - outer.top, parent,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) return;
  // The pointer is stored before the procedure is swapped in, so WindowProcedure finds the object
  // on the first message it receives; messages sent during CreateWindowExW went to the class's
  // DefWindowProcW.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProcedure));
  // Watched even without a usable host: a null or dead host makes the first timer tick, after 250
  // ms, destroy the hidden popup.
  if (role_ == WindowRole::Embedded) WatchHost(ToHwnd(spec.parent));
}

NativeHandle Win32Window::Handle() const {
  return ToHandle(window_);
}

// Only a top-level window is shifted by origin_, since a child's placement is relative to its
// host. For a dialog the client placement is kept for WM_DPICHANGED, and the outer rectangle is
// recomputed from the monitor the window is on now.
void Win32Window::Move(PixelRect placement) {
  if (window_ == nullptr) return;
  RECT outer{placement.x, placement.y, placement.x + placement.width,
             placement.y + placement.height};
  const bool child = (GetWindowLongPtrW(window_, GWL_STYLE) & WS_CHILD) != 0;
  if (!child) OffsetRect(&outer, origin_.x, origin_.y);
  if (role_ == WindowRole::Dialog) {
    dialogPlacement_ = placement;
    outer = DialogOuterRect(placement, origin_,
                            static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                            MonitorDpi(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY)));
  }
  SetWindowPos(window_, nullptr, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::Show() {
  if (window_ == nullptr) return;
  // Shown without activation, so the host keeps the keyboard.
  if (role_ == WindowRole::Embedded) {
    ShowWindow(window_, SW_SHOWNA);
    return;
  }
  ShowWindow(window_, SW_SHOW);
  // The display takes every key, so it takes the keyboard as it appears.
  SetForegroundWindow(window_);
  SetFocus(window_);
  if (role_ == WindowRole::FullScreenDisplay && takesInput_) HandHeldInputTo(window_);
}

void Win32Window::Hide() {
  if (window_ != nullptr) ShowWindow(window_, SW_HIDE);
}

void Win32Window::MakeTopmost() {
  if (window_ == nullptr) return;
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

bool Win32Window::BecomeChildOf(NativeHandle host) {
  if (window_ == nullptr) return false;
  const HWND hostWindow = ToHwnd(host);
  // A child and a popup at once is no valid window; the rest of the style stays.
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  SetWindowLongPtrW(window_, GWL_STYLE, (style | WS_CHILD) & ~static_cast<LONG_PTR>(WS_POPUP));
  SetParent(window_, hostWindow);
  WatchHost(hostWindow);
  // The watch starts even when SetParent failed; the result checks that the reparenting took, and
  // a dead host later lets FollowHost destroy the window.
  return hostWindow != nullptr && IsWindow(hostWindow) && GetParent(window_) == hostWindow;
}

// Returns empty SharedPixels for a size that is not positive or a DIB section that failed. A new
// lend replaces lent_, so a later Present of an older buffer's pixels takes the copy path.
SharedPixels Win32Window::LendBuffer(PixelSize size) {
  if (size.width <= 0 || size.height <= 0) return {};
  auto buffer = std::make_shared<DibSection>(nullptr, size);
  if (!buffer->Valid()) return {};
  lent_ = buffer;
  // Whoever holds the pixels keeps the bitmap alive; a fresh DIB section is all zeroes.
  return {std::shared_ptr<Pixel>(buffer->Pixels(), [buffer](Pixel*) {}), size.width, size.height,
          size.width, true};
}

void Win32Window::Present(PixelView image, std::span<const PixelRect> damaged) {
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) return;
  const PixelSize size{image.width, image.height};
  // Only the lent buffer, at the same size, is shown without a copy. Otherwise shown_ is reused
  // while it is a private bitmap of the right size and is replaced otherwise; a fresh one starts
  // black outside the damaged rectangles.
  const bool inBuffer = lent_ && image.pixels == lent_->Pixels() && lent_->Size() == size;
  if (inBuffer) {
    shown_ = lent_;
  } else if (!shown_ || shown_ == lent_ || shown_->Size() != size) {
    // A picture of its own: copied into a bitmap of ours, never into the buffer lent out.
    shown_ = std::make_shared<DibSection>(nullptr, size);
  }
  // A failed allocation drops the frame without drawing, and Paint then fills black.
  if (!shown_->Valid()) return;
  // With no window left, the copies still update shown_ and only the blits are skipped.
  HDC dc = window_ != nullptr ? GetDC(window_) : nullptr;
  for (const PixelRect& damage : damaged) {
    const PixelRect area = Clipped(damage, size.width, size.height);
    if (area.Empty()) continue;
    if (!inBuffer) {
      // With stride 1024, a 640-wide image and damage {10, 20, 5, 2}, rows 20 and 21 are copied 5
      // pixels at a time from offsets 20*1024+10 and 21*1024+10 to 20*640+10 and 21*640+10.
      for (int row = area.y; row < area.y + area.height; ++row) {
        std::copy_n(image.pixels + static_cast<std::ptrdiff_t>(row) * image.stride + area.x,
                    area.width,
                    shown_->Pixels() + static_cast<std::ptrdiff_t>(row) * size.width + area.x);
      }
    }
    if (dc != nullptr) Draw(dc, area);
  }
  if (dc != nullptr) ReleaseDC(window_, dc);
  // The program writes into the lent bits next: no blit of them may still be queued.
  GdiFlush();
}

// Window and bitmap share coordinates, so the area lands at the same position it has in shown_.
void Win32Window::Draw(HDC dc, const PixelRect& area) {
  BitBlt(dc, area.x, area.y, area.width, area.height, shown_->Dc(), area.x, area.y, SRCCOPY);
}

void Win32Window::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  const RECT& dirty = paint.rcPaint;
  const PixelRect asked{dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top};
  const PixelRect area = shown_ && shown_->Valid()
                             ? Clipped(asked, shown_->Size().width, shown_->Size().height)
                             : PixelRect{};
  // The covered part is blitted and then excluded from the clip, so the black fill reaches only
  // what the picture does not cover, such as the margin of a window larger than it, or the whole
  // dirty area when there is no valid picture.
  if (!area.Empty()) {
    Draw(dc, area);
    ExcludeClipRect(dc, area.x, area.y, area.x + area.width, area.y + area.height);
  }
  FillRect(dc, &dirty, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EndPaint(window_, &paint);
  GdiFlush();
}

// Remembers the host's client size so that FollowHost resizes only on a change; a null host leaves
// hostClient_ as it was. Calling this again resets the same timer id.
void Win32Window::WatchHost(HWND host) {
  host_ = host;
  RECT client{};
  if (host_ != nullptr && GetClientRect(host_, &client)) {
    hostClient_ = {client.right, client.bottom};
  }
  SetTimer(window_, kHostWatchTimer, kHostWatchMs, nullptr);
}

void Win32Window::FollowHost() {
  if (host_ == nullptr || !IsWindow(host_)) {
    // The host is gone (or never was): so is the window that lived in it.
    DestroyWindow(window_);
    return;
  }
  RECT client{};
  if (!GetClientRect(host_, &client)) return;
  if (client.right == hostClient_.cx && client.bottom == hostClient_.cy) return;
  hostClient_ = {client.right, client.bottom};
  // The window is stretched over the host's whole client area only while it is still that host's
  // child.
  if (GetParent(window_) == host_) {
    SetWindowPos(window_, nullptr, 0, 0, client.right, client.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // GWLP_USERDATA is zero before Create stores the object and after the destructor or WM_DESTROY
  // clears it; such messages get the default handling.
  if (self == nullptr) return DefWindowProcW(window, message, w, l);
  return self->Handle(message, w, l);
}

LRESULT Win32Window::Handle(UINT message, WPARAM w, LPARAM l) {
  // Copied first: a handler may destroy this object, so the fall-through to DefWindowProcW uses
  // only the local.
  const HWND window = window_;
  // Dialog handling, including a dialog's WM_SYSKEYDOWN, wins over the cases below.
  if (const std::optional<LRESULT> handled = HandleDialogMessage(message, w, l)) return *handled;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // painting covers it all, without a black flash first
    case WM_PAINT:
      Paint();
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // A window that takes no input leaves keys and the mouse to DefWindowProcW.
      if (!takesInput_) break;
      events_.KeyDown(static_cast<int>(w), ShiftState());
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      if (!takesInput_) break;
      const int x = GET_X_LPARAM(l);
      const int y = GET_Y_LPARAM(l);
      // Capture keeps moves and releases coming while the pointer is outside the window; it is
      // released only when wParam shows no button still held, so releasing left while right is
      // down keeps it.
      if (IsButtonDown(message)) {
        SetCapture(window);
        events_.MouseDown(*ButtonOf(message), ShiftState(), x, y);
      } else {
        if ((w & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) ReleaseCapture();
        events_.MouseUp(*ButtonOf(message), ShiftState(), x, y);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (!takesInput_) break;
      events_.MouseMove(ButtonsHeldOf(w), ShiftState(), GET_X_LPARAM(l), GET_Y_LPARAM(l));
      return 0;
    case WM_SIZE:
      // A minimised window reports a size of 0 by 0; any other size is the client width and height
      // from lParam's two words.
      if (w != SIZE_MINIMIZED) events_.Resized({LOWORD(l), HIWORD(l)});
      return 0;
    case WM_TIMER:
      // Any other timer id goes to DefWindowProcW.
      if (w == kHostWatchTimer) {
        FollowHost();
        return 0;
      }
      break;
    case WM_DESTROY:
      // Not our own teardown (that one unhooks first): the host or the session took the window.
      window_ = nullptr;
      // Unhooked before Destroyed runs, so no later message reaches this object even if that
      // handler deletes it.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      events_.Destroyed();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace kel::platform::win32
