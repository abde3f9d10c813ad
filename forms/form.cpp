#include "forms/form.h"

#include <algorithm>

#include "forms/picture_box.h"
#include "forms/runtime.h"
#include "forms/surface.h"

namespace kel::forms {

namespace {

constexpr int kTab = 0x09;

bool Contains(const PixelRect& area, int x, int y) {
  return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
}

bool Within(const Control* control, const Control* ancestor) {
  for (; control; control = control->Parent()) {
    if (control == ancestor) return true;
  }
  return false;
}

void CollectFocusable(Control& control, std::vector<Control*>& found) {
  for (Control* child : control.Children()) {
    if (!child->Visible() || !child->Enabled()) continue;
    if (child->CanTakeFocus()) found.push_back(child);
    CollectFocusable(*child, found);
  }
}

// The modal form's loop ends when the form unloads or the program ends.
class ModalLoop : public platform::LoopClient {
 public:
  ModalLoop(Runtime& runtime, Form& form) : runtime_(runtime), form_(form) {}
  std::optional<std::int64_t> NextDeadline() const override { return runtime_.NextDeadline(); }
  void RunDueTimers(std::int64_t now) override { runtime_.RunDueTimers(now); }
  bool Ended() const override { return runtime_.Ended() || !form_.Loaded(); }

 private:
  Runtime& runtime_;
  Form& form_;
};

}  // namespace

Form::Form(Runtime& runtime, std::string name, std::string caption)
    : Control(nullptr, std::move(name)), runtime_(runtime), caption_(std::move(caption)) {
  Font.family = "ＭＳ Ｐゴシック";
  Font.points = 9.0;
}

Form::~Form() {
  runtime_.FormGone(*this);
}

platform::WindowSpec Form::WindowSpecification() const {
  platform::WindowSpec spec;
  spec.role = platform::WindowRole::Dialog;
  spec.title = caption_;
  spec.placement = WindowPlacement();
  return spec;
}

platform::PixelRect Form::WindowPlacement() const {
  return {left_ / runtime_.TwipsPerPixelX(), top_ / runtime_.TwipsPerPixelY(), Width() * scale_,
          Height() * scale_};
}

PixelRect Form::ToWindow(const PixelRect& area) const {
  return {area.x * scale_, area.y * scale_, area.width * scale_, area.height * scale_};
}

namespace {

int FloorDiv(int value, int by) {
  return value >= 0 ? value / by : -((-value + by - 1) / by);
}

}  // namespace

PixelRect Form::FromWindow(const PixelRect& area) const {
  const int left = FloorDiv(area.x, scale_), top = FloorDiv(area.y, scale_);
  const int right = FloorDiv(area.x + area.width + scale_ - 1, scale_);
  const int bottom = FloorDiv(area.y + area.height + scale_ - 1, scale_);
  return {left, top, right - left, bottom - top};
}

platform::PixelPoint Form::FromWindow(int x, int y) const {
  return {FloorDiv(x, scale_), FloorDiv(y, scale_)};
}

void Form::SetScale(int scale) {
  scale = std::max(scale, 1);
  if (scale == scale_) return;
  scale_ = scale;
  // A picture box that drew straight into the form's picture keeps its image apart from now on:
  // the form's picture is drawn larger than the box's.
  for (Control* child : Children()) {
    auto* box = dynamic_cast<PictureBox*>(child);
    if (box && box->Image().SharesPixelsWith(picture_)) box->KeepImageApart();
  }
  ReplacePicture();
  // Text measures otherwise at another size: labels that fit their text fit it again.
  std::vector<Control*> pending(Children().begin(), Children().end());
  while (!pending.empty()) {
    Control* control = pending.back();
    pending.pop_back();
    control->ScaleChanged();
    pending.insert(pending.end(), control->Children().begin(), control->Children().end());
  }
  if (window_) window_->Move(WindowPlacement());
  Repaint(PixelRect{0, 0, Width(), Height()});
}

void Form::Load() {
  if (loaded_) return;
  loaded_ = true;
  runtime_.FormLoaded(*this);
  window_ = runtime_.Os().CreateNativeWindow(WindowSpecification(), *this);
  // The picture moves into the window's buffer, which now exists.
  ReplacePicture();
  OnLoad();
}

void Form::Show() {
  Load();
  if (!window_ || !loaded_) return;
  if (!resizedOnce_) {
    resizedOnce_ = true;
    OnResize();
  }
  PixelRect all{0, 0, Width(), Height()};
  PaintTree(picture_, all);
  window_->Show();
  const bool firstShow = !shown_;
  shown_ = true;
  const PixelRect shown = ToWindow(all);
  window_->Present(picture_.View(), std::span<const PixelRect>(&shown, 1));
  if (!firstShow) return;
  // A dialog opens with the keyboard, on its first control in tab order.
  if (WindowSpecification().role == platform::WindowRole::Dialog) window_->TakeKeyboard();
  if (!focused_) {
    if (const std::vector<Control*> order = TabOrder(); !order.empty()) Focus(order.front());
  }
}

void Form::ShowModal() {
  Show();
  ModalLoop loop(runtime_, *this);
  if (loaded_ && !runtime_.Ended()) runtime_.Os().RunEventLoop(loop);
  // End inside the loop ends the code that showed the form too.
  if (runtime_.EndCalled()) throw ProgramEnded{};
}

void Form::Unload() {
  if (!loaded_) return;
  std::int16_t cancel = 0;
  OnUnload(cancel);
  if (cancel != 0) return;
  ClosePopup();
  loaded_ = false;
  shown_ = false;
  pressed_ = nullptr;
  hovered_ = nullptr;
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
  const int widthPixels = width / runtime_.TwipsPerPixelX() - frame_.width;
  const int heightPixels = height / runtime_.TwipsPerPixelY() - frame_.height;
  const bool resized = widthPixels != Width() || heightPixels != Height();
  ResizeClientArea(widthPixels, heightPixels);
  if (window_) window_->Move(WindowPlacement());
  if (resized && loaded_) {
    resizedOnce_ = true;
    OnResize();
  }
}

void Form::ResizeClientArea(int width, int height) {
  const bool resized = width != Width() || height != Height();
  Control::Move(0, 0, width, height);
  if (resized) ReplacePicture();
  Repaint(PixelRect{0, 0, Width(), Height()});
}

void Form::ReplacePicture() {
  // The picture lives in the window's own buffer when it lends one, so what the form paints is
  // what the window shows; otherwise in memory of its own, which Present copies from.
  Surface previous = std::move(picture_);
  platform::SharedPixels buffer;
  if (window_ && Width() > 0 && Height() > 0)
    buffer = window_->LendBuffer({Width() * scale_, Height() * scale_});
  picture_ = buffer ? Surface(std::move(buffer)) : Surface(Width() * scale_, Height() * scale_);
  picture_.SetScale(scale_);
  picture_.Pin();  // a picture box may draw into it too
  // What fits of the old picture stays; the rest is the form's colour.
  const Pixel back = runtime_.ColourOf(backColour_);
  if (back != 0) picture_.Fill({0, 0, Width(), Height()}, back);
  if (previous.Scale() == scale_)
    BitBlt(picture_, 0, 0, previous.Width(), previous.Height(), previous, 0, 0, RasterOp::SrcCopy);
}

void Form::SetBackColor(std::int32_t colour) {
  runtime_.ColourOf(colour);
  backColour_ = colour;
  Repaint(PixelRect{0, 0, Width(), Height()});
}

void Form::Paint(Surface& target, int, int, const PixelRect& clip) {
  target.Fill(clip, runtime_.ColourOf(backColour_));
}

void Form::Repaint(std::span<const PixelRect> areas) {
  // A picture box that draws straight into the form's picture has already painted it, as long
  // as it is opaque and nothing shows over it; once something does, the box keeps its image apart
  // again, before anything is painted over it.
  for (Control* child : Children()) {
    auto* box = dynamic_cast<PictureBox*>(child);
    if (!box || !box->Image().SharesPixelsWith(picture_)) continue;
    if (box == TopChild() && !box->TopChild() && box->BackStyle() == 1 &&
        box->Area() == PixelRect{0, 0, Width(), Height()}) {
      if (shown_ && window_) window_->Present(picture_.View(), areas);
      return;
    }
    box->KeepImageApart();
  }
  // Show paints the whole form; until then there is nothing on the screen to keep up to date.
  if (!shown_ || !window_) return;
  // A picture box filling the whole form with nothing on it is what the window shows: present
  // its image as it is instead of copying it into the form's picture first.
  if (const Control* top = TopChild(); scale_ == 1 && top && top->OwnImage() && !top->TopChild() &&
                                       top->Area() == PixelRect{0, 0, Width(), Height()}) {
    window_->Present(top->OwnImage()->View(), areas);
    return;
  }
  for (const PixelRect& area : areas) PaintTree(picture_, area);
  if (scale_ == 1) return window_->Present(picture_.View(), areas);
  std::vector<PixelRect> inWindow;
  inWindow.reserve(areas.size());
  for (const PixelRect& area : areas) inWindow.push_back(ToWindow(area));
  window_->Present(picture_.View(), inWindow);
}

std::vector<Control*> Form::TabOrder() {
  std::vector<Control*> order;
  CollectFocusable(*this, order);
  std::erase_if(order, [](const Control* control) { return !control->TabStop; });
  std::stable_sort(order.begin(), order.end(),
                   [](const Control* a, const Control* b) { return a->TabIndex < b->TabIndex; });
  return order;
}

void Form::Focus(Control* control) {
  if (control == focused_) return;
  Control* previous = focused_;
  focused_ = control;
  if (previous) previous->OnLostFocus();
  if (control && focused_ == control) control->OnGotFocus();
}

Control* Form::ControlUnderPointer() {
  return pointerSeen_ ? ControlAt(pointer_.x, pointer_.y) : nullptr;
}

Control* Form::ControlAtWindowPoint(platform::PixelPoint windowPoint) {
  const platform::PixelPoint point = FromWindow(windowPoint.x, windowPoint.y);
  if (!Contains({0, 0, Width(), Height()}, point.x, point.y)) {
    PointerLeft();
    return this;
  }
  Control* under = ControlAt(point.x, point.y);
  Hover(MouseTarget(under));
  return under;
}

void Form::PointerLeft() {
  Hover(nullptr);
}

void Form::Forget(Control& control) {
  if (Within(focused_, &control)) focused_ = nullptr;
  if (Within(pressed_, &control)) pressed_ = nullptr;
  if (Within(hovered_, &control)) hovered_ = nullptr;
  if (popup_ && Within(popup_, &control)) {
    popup_ = nullptr;
    closePopup_ = nullptr;
  }
}

void Form::OpenPopup(Control& popup, std::function<void()> close) {
  ClosePopup();
  popup_ = &popup;
  closePopup_ = std::move(close);
}

void Form::ClosePopup() {
  if (!popup_) return;
  popup_ = nullptr;
  if (std::function<void()> close = std::move(closePopup_)) close();
}

template <typename Handler>
void Form::Dispatch(Handler&& handler) {
  if (loaded_) runtime_.Dispatch(std::forward<Handler>(handler));
}

Control* Form::MouseTarget(Control* control) {
  if (control->Windowed()) return control;
  for (Control* holder = control->Parent(); holder; holder = holder->Parent()) {
    if (holder->Windowed()) return holder->TakesChildrenMouse() ? holder : control;
  }
  return control;
}

void Form::Hover(Control* control) {
  if (control == hovered_) return;
  Control* left = hovered_;
  hovered_ = control;
  if (left) left->OnMouseExit();
}

void Form::SetScreenPointer(std::optional<PointerShape> shape) {
  screenPointer_ = shape;
  UpdatePointerShape(ControlUnderPointer());
}

void Form::UpdatePointerShape(Control* control) {
  PointerShape shape = screenPointer_.value_or(PointerShape::Arrow);
  for (; control && !screenPointer_; control = control->Parent()) {
    if (control->MousePointer) {
      shape = *control->MousePointer;
      break;
    }
  }
  if (shape == shownPointer_ || !window_) return;
  shownPointer_ = shape;
  window_->SetPointerShape(shape);
}

void Form::KeyDown(int keyCode, int shift) {
  Dispatch([&] {
    // The form sees every key first, whichever control has the focus.
    OnFormKeyDown(static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift));
    if (!loaded_) return;
    Control* focused = focused_;
    if (keyCode == kTab && !(focused && focused->WantsKey(keyCode, shift))) {
      const std::vector<Control*> order = TabOrder();
      if (order.empty()) return;
      auto at = std::find(order.begin(), order.end(), focused);
      const bool backwards = (shift & platform::shift_mask::kShift) != 0;
      if (at == order.end()) {
        Focus(backwards ? order.back() : order.front());
      } else if (backwards) {
        Focus(at == order.begin() ? order.back() : *(at - 1));
      } else {
        Focus(at + 1 == order.end() ? order.front() : *(at + 1));
      }
      return;
    }
    if (focused && focused->ShownAndEnabled()) focused->OnKeyDown(keyCode, shift);
  });
}

void Form::KeyUp(int keyCode, int shift) {
  Dispatch([&] {
    if (focused_ && focused_->ShownAndEnabled()) focused_->OnKeyUp(keyCode, shift);
  });
}

void Form::CharTyped(std::string_view utf8) {
  Dispatch([&] {
    if (focused_ && focused_->ShownAndEnabled()) focused_->OnCharTyped(utf8);
  });
}

void Form::MouseDown(platform::MouseButton button, int shift, int windowX, int windowY) {
  const platform::PixelPoint at = FromWindow(windowX, windowY);
  const int x = at.x, y = at.y;
  Dispatch([&] {
    pointer_ = {x, y};
    pointerSeen_ = true;
    if (popup_ && !Contains(popup_->AreaInForm(), x, y)) {
      // A press outside an open popup only closes it.
      ClosePopup();
      return;
    }
    Control* target = MouseTarget(ControlAt(x, y));
    Hover(target);
    if (!pressed_) {
      if (!target->ShownAndEnabled()) return;
      // A click focuses the control before it hears of the press.
      if (target->CanTakeFocus()) Focus(target);
      if (!loaded_) return;
      pressed_ = target;
    }
    buttonsHeld_ |= static_cast<int>(button);
    const platform::PixelSize origin = pressed_->OriginInForm();
    pressed_->OnMouseDown(button, shift, x - origin.width, y - origin.height);
  });
}

void Form::MouseUp(platform::MouseButton button, int shift, int windowX, int windowY) {
  const platform::PixelPoint at = FromWindow(windowX, windowY);
  const int x = at.x, y = at.y;
  Dispatch([&] {
    pointer_ = {x, y};
    Control* pressed = pressed_;
    buttonsHeld_ &= ~static_cast<int>(button);
    if (buttonsHeld_ == 0) pressed_ = nullptr;
    if (!pressed) return;
    // The control that took the press hears of the release, wherever the pointer is now.
    const platform::PixelSize origin = pressed->OriginInForm();
    pressed->OnMouseUp(button, shift, x - origin.width, y - origin.height);
    // A click is a press and a release over the same control.
    if (loaded_ && pressed_ == nullptr && MouseTarget(ControlAt(x, y)) == pressed)
      pressed->OnClick();
  });
}

void Form::MouseMove(int buttons, int shift, int windowX, int windowY) {
  const platform::PixelPoint at = FromWindow(windowX, windowY);
  const int x = at.x, y = at.y;
  Dispatch([&] {
    pointer_ = {x, y};
    pointerSeen_ = true;
    Control* under = ControlAt(x, y);
    Control* target = MouseTarget(under);
    Hover(target);
    UpdatePointerShape(under);
    if (pressed_) target = pressed_;
    if (!target->ShownAndEnabled()) return;
    const platform::PixelSize origin = target->OriginInForm();
    target->OnMouseMove(buttons, shift, x - origin.width, y - origin.height);
  });
}

void Form::Resized(platform::PixelSize windowSize) {
  const platform::PixelSize size{windowSize.width / scale_, windowSize.height / scale_};
  Dispatch([&] {
    if (size.width == Width() && size.height == Height()) return;
    width_ = (size.width + frame_.width) * runtime_.TwipsPerPixelX();
    height_ = (size.height + frame_.height) * runtime_.TwipsPerPixelY();
    ResizeClientArea(size.width, size.height);
    resizedOnce_ = true;
    OnResize();
    Repaint(PixelRect{0, 0, Width(), Height()});
  });
}

void Form::FocusChanged(bool hasKeyboard) {
  // A drop-down closes when its window loses the keyboard, as a system one would.
  if (!hasKeyboard) Dispatch([&] { ClosePopup(); });
}

void Form::Exposed(const PixelRect& area) {
  Dispatch([&] { Repaint(FromWindow(area)); });
}

void Form::ScaleChanged(int scale, platform::PixelPoint outerCorner) {
  Dispatch([&] {
    left_ = outerCorner.x * runtime_.TwipsPerPixelX();
    top_ = outerCorner.y * runtime_.TwipsPerPixelY();
    SetScale(scale);
  });
}

void Form::CloseRequested() {
  // The form's unload runs first (it may cancel); the window goes only with the form.
  Dispatch([&] { Unload(); });
}

void Form::Destroyed() {
  // The port keeps the window object alive; calls on it after this are harmless.
  Dispatch([&] { Unload(); });
}

}  // namespace kel::forms
