/*
 * Stands in for a native window in tests. Each native call is logged to the owner's call list, and
 * presented images are copied into a screen buffer of the window's own. The user-playing methods
 * forward to the WindowEvents sink. Once the window is released or destroyed the sink is cleared,
 * so input calls do nothing, while size and placement still update.
 */
#include "platform/headless/headless_window.h"

#include <algorithm>

#include "platform/headless/headless_platform.h"
#include "platform/shared_pixels.h"

namespace kel::platform::headless {

HeadlessWindow::HeadlessWindow(HeadlessPlatform& owner, NativeHandle handle, WindowSpec spec,
                               WindowEvents& events)
    : owner_(owner), handle_(handle), spec_(std::move(spec)), events_(&events) {
  parent_ = spec_.parent;
}

void HeadlessWindow::Move(PixelRect placement) {
  spec_.placement = placement;
  owner_.calls.Add(call::Move{handle_, placement});
}

void HeadlessWindow::Show() {
  visible_ = true;
  owner_.calls.Add(call::Show{handle_});
  owner_.Raised(handle_);
}

void HeadlessWindow::Hide() {
  visible_ = false;
  owner_.calls.Add(call::Hide{handle_});
}

void HeadlessWindow::MakeTopmost() {
  topmost_ = true;
  owner_.calls.Add(call::MakeTopmost{handle_});
  owner_.Raised(handle_);
}

bool HeadlessWindow::BecomeChildOf(NativeHandle host) {
  owner_.calls.Add(call::BecomeChildOf{handle_, host});
  // The call is logged even when it fails. The host must be a foreign handle or a window the owner
  // knows, and a failed call leaves the parent as it was.
  if (!owner_.foreign_.contains(host) && !owner_.WindowOf(host)) return false;
  parent_ = host;
  return true;
}

SharedPixels HeadlessWindow::LendBuffer(PixelSize size) {
  // Like a real window's buffer: fresh and black.
  lent_ = BlackPixels(size);
  return lent_;
}

void HeadlessWindow::Present(PixelView image, std::span<const PixelRect> damaged) {
  owner_.calls.Add(call::Present{handle_, {damaged.begin(), damaged.end()}});
  ++presents_;
  // An image whose pixels are not those of the buffer lent last counts as a copied present.
  if (image.pixels != lent_.pixels.get()) ++copiedPresents_;
  // What the screen shows is kept apart from the buffer, so a test sees only what was presented.
  lastDamage_.assign(damaged.begin(), damaged.end());
  // A change of size clears the whole screen to zero, so parts not damaged since then read as 0.
  if (shown_.width != image.width || shown_.height != image.height) {
    shown_.width = image.width;
    shown_.height = image.height;
    shown_.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  }
  // Only damaged areas are copied, clipped to the image: for {x=-5, y=2, width=10, height=3} on an
  // 8x4 image, columns 0 to 4 of rows 2 and 3 are copied. Rows are read at image.stride and
  // written at image.width.
  for (const PixelRect& area : damaged) {
    const int left = std::max(area.x, 0);
    const int right = std::min(area.x + area.width, image.width);
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, image.height); ++y) {
      // An area lying wholly outside the image's columns has no width left, and none of its rows
      // is copied.
      if (right <= left) break;
      std::copy(image.pixels + static_cast<std::size_t>(y) * image.stride + left,
                image.pixels + static_cast<std::size_t>(y) * image.stride + right,
                shown_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width + left);
    }
  }
}

Pixel HeadlessWindow::ShownAt(int x, int y) const {
  // Anything outside what has been shown reads as 0.
  if (x < 0 || y < 0 || x >= shown_.width || y >= shown_.height) return 0;
  return shown_.pixels[static_cast<std::size_t>(y) * shown_.width + x];
}

void HeadlessWindow::SetPointerShape(PointerShape shape) {
  owner_.calls.Add(call::SetPointerShape{handle_, shape});
  pointer_ = shape;
}

void HeadlessWindow::TakeKeyboard() {
  owner_.calls.Add(call::TakeKeyboard{handle_});
}

void HeadlessWindow::Release() {
  // Releasing twice logs DestroyWindow only once.
  if (Released()) return;
  events_ = nullptr;
  owner_.calls.Add(call::DestroyWindow{handle_});
}

void HeadlessWindow::KeyDown(int keyCode, int shift) {
  if (events_) events_->KeyDown(keyCode, shift);
}

void HeadlessWindow::KeyUp(int keyCode, int shift) {
  if (events_) events_->KeyUp(keyCode, shift);
}

void HeadlessWindow::Press(int keyCode, int shift) {
  // Each half is skipped on its own once the window is released.
  KeyDown(keyCode, shift);
  KeyUp(keyCode, shift);
}

void HeadlessWindow::Type(std::string_view utf8) {
  if (events_) events_->CharTyped(utf8);
}

void HeadlessWindow::MouseDown(MouseButton button, int shift, int x, int y) {
  if (events_) events_->MouseDown(button, shift, x, y);
}

void HeadlessWindow::MouseUp(MouseButton button, int shift, int x, int y) {
  if (events_) events_->MouseUp(button, shift, x, y);
}

void HeadlessWindow::MouseMove(int buttons, int shift, int x, int y) {
  if (events_) events_->MouseMove(buttons, shift, x, y);
}

void HeadlessWindow::Click(int x, int y, int shift) {
  MouseDown(MouseButton::Left, shift, x, y);
  MouseUp(MouseButton::Left, shift, x, y);
}

void HeadlessWindow::Resize(PixelSize size) {
  // The placement follows even after release; only the event is skipped.
  spec_.placement.width = size.width;
  spec_.placement.height = size.height;
  if (events_) events_->Resized(size);
}

void HeadlessWindow::Focus(bool hasKeyboard) {
  if (events_) events_->FocusChanged(hasKeyboard);
}

void HeadlessWindow::Expose(const PixelRect& area) {
  if (events_) events_->Exposed(area);
}

void HeadlessWindow::MoveToDensity(int scale, PixelPoint outerCorner) {
  // Only the corner moves; the placement's size is kept.
  spec_.placement.x = outerCorner.x;
  spec_.placement.y = outerCorner.y;
  if (events_) events_->ScaleChanged(scale, outerCorner);
}

void HeadlessWindow::RequestClose() {
  if (events_) events_->CloseRequested();
}

void HeadlessWindow::Destroy() {
  visible_ = false;
  // The sink is cleared before Destroyed is delivered, so anything Destroyed calls on this window,
  // Release included, finds it released and does nothing.
  if (WindowEvents* events = events_) {
    events_ = nullptr;
    events->Destroyed();
  }
}

}  // namespace kel::platform::headless
