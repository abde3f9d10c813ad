// A window of the headless port: it keeps every presented pixel for the tests to read, and lets
// a test play the user (keys, typed text, the mouse, the close box, the keyboard focus).
#pragma once

#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kel::platform::headless {

class HeadlessPlatform;

class HeadlessWindow : public NativeWindow {
 public:
  HeadlessWindow(HeadlessPlatform& owner, NativeHandle handle, WindowSpec spec,
                 WindowEvents& events);

  NativeHandle Handle() const override { return handle_; }
  void Move(PixelRect placement) override;
  void Show() override;
  void Hide() override;
  void MakeTopmost() override;
  bool BecomeChildOf(NativeHandle host) override;
  SharedPixels LendBuffer(PixelSize size) override;
  void Present(PixelView image, std::span<const PixelRect> damaged) override;
  void SetPointerShape(PointerShape shape) override;
  void TakeKeyboard() override;

  // The program let go of the window: its events go nowhere from now on.
  void Release();
  bool Released() const { return events_ == nullptr; }

  const WindowSpec& Spec() const { return spec_; }
  bool Visible() const { return visible_ && !Released(); }
  bool Topmost() const { return topmost_; }
  NativeHandle ParentWindow() const { return parent_; }
  const PixelRect& Placement() const { return spec_.placement; }
  // What the screen shows of this window: every presented pixel so far.
  const PixelBuffer& Shown() const { return shown_; }
  Pixel ShownAt(int x, int y) const;
  int PresentCount() const { return presents_; }
  const std::vector<PixelRect>& LastDamage() const { return lastDamage_; }
  // Presents of an image that was not in the buffer the window lent last: each is a copy.
  int CopiedPresentCount() const { return copiedPresents_; }
  PointerShape Pointer() const { return pointer_; }

  // Playing the user; nothing happens once the program has let go of the window.
  void KeyDown(int keyCode, int shift = 0);
  void KeyUp(int keyCode, int shift = 0);
  // A key pressed and released.
  void Press(int keyCode, int shift = 0);
  void Type(std::string_view utf8);
  void MouseDown(MouseButton button, int shift, int x, int y);
  void MouseUp(MouseButton button, int shift, int x, int y);
  void MouseMove(int buttons, int shift, int x, int y);
  // A press and a release at one point, with the left button.
  void Click(int x, int y, int shift = 0);
  void Resize(PixelSize size);
  void Focus(bool hasKeyboard);
  void Expose(const PixelRect& area);
  // Dragged onto a monitor of another density (Monitor::scale), its corner where the system puts
  // it there.
  void MoveToDensity(int scale, PixelPoint outerCorner);
  void RequestClose();
  void Destroy();

 private:
  HeadlessPlatform& owner_;
  NativeHandle handle_;
  WindowSpec spec_;
  WindowEvents* events_;
  bool visible_ = false;
  bool topmost_ = false;
  NativeHandle parent_ = 0;
  PixelBuffer shown_;
  int presents_ = 0;
  int copiedPresents_ = 0;
  SharedPixels lent_;
  std::vector<PixelRect> lastDamage_;
  PointerShape pointer_ = PointerShape::Arrow;
};

}  // namespace kel::platform::headless
