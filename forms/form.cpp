#include "forms/form.h"

#include "forms/colour.h"
#include "forms/picture_box.h"
#include "forms/runtime.h"
#include "forms/surface.h"

namespace kel::forms {

Form::Form(Runtime& runtime, std::string name, std::string caption)
    : Control(nullptr, std::move(name)), runtime_(runtime), caption_(std::move(caption)) {}

Form::~Form() = default;

platform::WindowSpec Form::WindowSpecification() const {
  platform::WindowSpec spec;
  spec.role = platform::WindowRole::Dialog;
  spec.title = caption_;
  spec.placement = {left_ / runtime_.TwipsPerPixelX(), top_ / runtime_.TwipsPerPixelY(), Width(),
                    Height()};
  return spec;
}

void Form::Load() {
  if (loaded_) return;
  loaded_ = true;
  runtime_.FormLoaded(*this);
  window_ = runtime_.Os().CreateNativeWindow(WindowSpecification(), *this);
  // The picture moves into the window's buffer, which now exists.
  ReplacePicture();
  Form_Load();
}

void Form::Show() {
  Load();
  if (!window_) return;
  PixelRect all{0, 0, Width(), Height()};
  PaintTree(picture_, all);
  window_->Show();
  shown_ = true;
  window_->Present(picture_.View(), std::span<const PixelRect>(&all, 1));
}

void Form::Unload() {
  if (!loaded_) return;
  std::int16_t cancel = 0;
  Form_Unload(cancel);
  if (cancel != 0) return;
  loaded_ = false;
  shown_ = false;
  if (window_) window_->Hide();
  runtime_.FormUnloaded(*this);
}

platform::NativeHandle Form::hWnd() const {
  return window_ ? window_->Handle() : 0;
}

void Form::MoveTwips(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ResizeClientArea(width / runtime_.TwipsPerPixelX(), height / runtime_.TwipsPerPixelY());
  if (window_)
    window_->Move(
        {left / runtime_.TwipsPerPixelX(), top / runtime_.TwipsPerPixelY(), Width(), Height()});
}

void Form::ResizeClientArea(int width, int height) {
  const bool resized = width != Width() || height != Height();
  Control::Move(0, 0, width, height);
  if (resized) ReplacePicture();
}

void Form::ReplacePicture() {
  // The picture lives in the window's own buffer when it lends one, so what the form paints is
  // what the window shows; otherwise in memory of its own, which Present copies from.
  Surface previous = std::move(picture_);
  platform::SharedPixels buffer;
  if (window_ && Width() > 0 && Height() > 0) buffer = window_->LendBuffer({Width(), Height()});
  picture_ = buffer ? Surface(std::move(buffer)) : Surface(Width(), Height());
  picture_.Pin();  // a picture box may draw into it too
  // What fits of the old picture stays; the rest is the form's colour.
  const Pixel back = PixelFromColour(backColour_);
  if (back != 0) picture_.Fill({0, 0, Width(), Height()}, back);
  BitBlt(picture_, 0, 0, previous.Width(), previous.Height(), previous, 0, 0, RasterOp::SrcCopy);
}

void Form::SetBackColor(std::int32_t colour) {
  backColour_ = colour;
  Repaint(PixelRect{0, 0, Width(), Height()});
}

void Form::Paint(Surface& target, int, int, const PixelRect& clip) {
  target.Fill(clip, PixelFromColour(backColour_));
}

void Form::Repaint(std::span<const PixelRect> areas) {
  // A picture box that draws straight into the form's picture has already painted it, as long
  // as nothing shows over it; once something does, the box keeps its image apart again.
  for (Control* child : Children()) {
    auto* box = dynamic_cast<PictureBox*>(child);
    if (!box || !box->Image().SharesPixelsWith(picture_)) continue;
    if (box == TopChild() && !box->TopChild() &&
        box->Area() == PixelRect{0, 0, Width(), Height()}) {
      if (shown_ && window_) window_->Present(picture_.View(), areas);
      return;
    }
    box->KeepImageApart();
  }
  // A picture box filling the whole form is what the window shows: present its image as it is
  // instead of copying it into the form's picture first.
  if (const Control* top = TopChild();
      top && top->OwnImage() && top->Area() == PixelRect{0, 0, Width(), Height()}) {
    if (shown_ && window_) window_->Present(top->OwnImage()->View(), areas);
    return;
  }
  for (const PixelRect& area : areas) PaintTree(picture_, area);
  if (shown_ && window_) window_->Present(picture_.View(), areas);
}

template <typename Handler>
void Form::Dispatch(Handler&& handler) {
  if (loaded_) runtime_.Dispatch(std::forward<Handler>(handler));
}

void Form::KeyDown(int keyCode, int shift) {
  // The form sees every key first, whichever control has the focus.
  Dispatch(
      [&] { Form_KeyDown(static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift)); });
}

void Form::MouseDown(platform::MouseButton button, int /*shift*/, int x, int y) {
  Dispatch([&] {
    pressed_ = ControlAt(x, y);
    const platform::PixelSize origin = pressed_->OriginInForm();
    if (pressed_->MouseDown) pressed_->MouseDown(button, x - origin.width, y - origin.height);
  });
}

void Form::MouseUp(platform::MouseButton button, int /*shift*/, int x, int y) {
  Dispatch([&] {
    Control* pressed = pressed_;
    pressed_ = nullptr;
    if (!pressed) return;
    const platform::PixelSize origin = pressed->OriginInForm();
    if (pressed->MouseUp) pressed->MouseUp(button, x - origin.width, y - origin.height);
    // A click is a press and a release over the same control.
    if (ControlAt(x, y) == pressed && pressed->Click) pressed->Click();
  });
}

void Form::MouseMove(int /*buttons*/, int /*shift*/, int x, int y) {
  Dispatch([&] {
    Control* target = pressed_ ? pressed_ : ControlAt(x, y);
    const platform::PixelSize origin = target->OriginInForm();
    if (target->MouseMove) target->MouseMove(x - origin.width, y - origin.height);
  });
}

void Form::Resized(platform::PixelSize size) {
  Dispatch([&] {
    if (size.width == Width() && size.height == Height()) return;
    width_ = size.width * runtime_.TwipsPerPixelX();
    height_ = size.height * runtime_.TwipsPerPixelY();
    ResizeClientArea(size.width, size.height);
    Form_Resize();
    Repaint(PixelRect{0, 0, Width(), Height()});
  });
}

void Form::Destroyed() {
  // The port keeps the window object alive; calls on it after this are harmless.
  Dispatch([&] { Unload(); });
}

}  // namespace kel::forms
