// A native window of the port: the full-screen display, a dialog, or a child drawn inside a
// foreign window. What it shows lives in a DIB section, so the system can repaint it any time:
// the one lent to the program as the form's picture, which a present shows without a copy, or
// a copy of its own of a picture from elsewhere.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "platform/platform.h"
#include "platform/win32/dib_section.h"
#include "platform/win32/typed_characters.h"

namespace kel::platform::win32 {

class Win32Window final : public NativeWindow {
 public:
  // `origin` is the virtual screen's top-left corner: the portable side counts screen pixels
  // from there, the system from the primary monitor.
  Win32Window(const WindowSpec& spec, WindowEvents& events, POINT origin);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  NativeHandle Handle() const override;
  void Move(PixelRect placement) override;
  void Show() override;
  void Hide() override;
  void MakeTopmost() override;
  bool BecomeChildOf(NativeHandle host) override;
  SharedPixels LendBuffer(PixelSize size) override;
  void Present(PixelView image, std::span<const PixelRect> damaged) override;

  void SetPointerShape(PointerShape shape) override;
  void TakeKeyboard() override;

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  // What a dialog needs beyond the display: the close box, key up, typed text, the keyboard
  // coming and going, the pointer shape. nullopt leaves the message to Handle.
  std::optional<LRESULT> HandleDialogMessage(UINT message, WPARAM w, LPARAM l);
  bool ShowPointerShape();
  void Create(const WindowSpec& spec);
  void Paint();
  void Draw(HDC dc, const PixelRect& area);
  void FollowHost();
  void WatchHost(HWND host);

  WindowEvents& events_;
  WindowRole role_;
  bool takesInput_;
  POINT origin_;
  // A dialog's place and client size, kept when it moves onto a monitor of another density.
  PixelRect dialogPlacement_;
  HWND window_ = nullptr;
  HWND host_ = nullptr;
  SIZE hostClient_{};
  // The buffer lent last, and what the window shows: that buffer, or a copy of a picture from
  // elsewhere.
  std::shared_ptr<DibSection> lent_;
  std::shared_ptr<DibSection> shown_;
  PointerShape pointerShape_ = PointerShape::Arrow;
  TypedCharacters typing_;
};

}  // namespace kel::platform::win32
