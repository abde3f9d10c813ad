// The control tree: every visible thing on a form is a control with a place in its parent's
// pixels, its own events, and children drawn over it in order. Coordinates of events and of
// places are pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/surface.h"
#include "platform/platform.h"

namespace kel::forms {

class Form;
class Runtime;

using platform::MouseButton;
using platform::PointerShape;

class Control {
 public:
  Control(Control* parent, std::string name);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  Control* Parent() const { return parent_; }
  Form* OwnerForm();
  const Form* OwnerForm() const;
  // The runtime of the form the control lives on (a Failure when it lives on none).
  Runtime& App() const;

  int Left() const { return area_.x; }
  int Top() const { return area_.y; }
  int Width() const { return area_.width; }
  int Height() const { return area_.height; }
  const PixelRect& Area() const { return area_; }
  virtual void Move(int left, int top, int width, int height);
  void SetWidth(int width) { Move(area_.x, area_.y, width, area_.height); }
  void SetHeight(int height) { Move(area_.x, area_.y, area_.width, height); }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // A disabled control takes neither the focus nor the mouse nor keys.
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);
  // Whether this and every control it lies in are visible and enabled.
  bool ShownAndEnabled() const;

  // Tab order: controls that can take the focus, in TabIndex order; TabStop false leaves a
  // control out of Tab cycling but a click still focuses it.
  virtual bool CanTakeFocus() const { return false; }
  int TabIndex = 0;
  bool TabStop = true;
  bool HasFocus() const;
  // Gives this control the focus (a Failure when it cannot take it).
  void SetFocus();

  // Controls with a window of their own report its handle; windowless ones (labels, images,
  // shapes, lines) report the window they are drawn in.
  virtual bool Windowed() const { return false; }
  virtual platform::NativeHandle hWnd() const;
  // A control whose windowless children's mouse events are its own (a user control's label).
  virtual bool TakesChildrenMouse() const { return false; }

  // The pointer's shape over this control; nullopt takes its parent's.
  std::optional<PointerShape> MousePointer;

  // Position of this control's origin in its form's pixels.
  platform::PixelSize OriginInForm() const;
  PixelRect AreaInForm() const;
  // The deepest visible control at a point given in this control's pixels.
  Control* ControlAt(int x, int y);
  const std::vector<Control*>& Children() const { return children_; }

  // A control that keeps its own picture of itself can have it shown as it is.
  virtual const Surface* OwnImage() const { return nullptr; }
  // The topmost visible child, if any.
  Control* TopChild() const;
  // Draws this control and its children into the form's picture; `clip` is in form pixels.
  void PaintTree(Surface& target, const PixelRect& clip);
  // Draws this control again where it is (control pixels).
  void Invalidate(const PixelRect& area);
  void Invalidate() { Invalidate({0, 0, Width(), Height()}); }

  // Events raised to the form's code.
  std::function<void()> Click;
  std::function<void(MouseButton, int shift, int x, int y)> MouseDown;
  std::function<void(MouseButton, int shift, int x, int y)> MouseUp;
  // `buttons` is the mask of MouseButton values held down.
  std::function<void(int buttons, int shift, int x, int y)> MouseMove;
  // The pointer went from this control to another, or off the form.
  std::function<void()> MouseExit;
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;
  std::function<void(int keyCode, int shift)> KeyDown;
  std::function<void(int keyCode, int shift)> KeyUp;

  // What the form delivers; controls that act on input override these and call the base,
  // which raises the events above.
  virtual void OnMouseDown(MouseButton button, int shift, int x, int y);
  virtual void OnMouseUp(MouseButton button, int shift, int x, int y);
  virtual void OnMouseMove(int buttons, int shift, int x, int y);
  virtual void OnMouseExit();
  virtual void OnClick();
  virtual void OnGotFocus();
  virtual void OnLostFocus();
  virtual void OnKeyDown(int keyCode, int shift);
  virtual void OnKeyUp(int keyCode, int shift);
  virtual void OnCharTyped(std::string_view /*utf8*/) {}
  // Whether the control wants a key the form would otherwise take (Tab, say).
  virtual bool WantsKey(int /*keyCode*/, int /*shift*/) const { return false; }

 protected:
  virtual void Paint(Surface& /*target*/, int /*originX*/, int /*originY*/,
                     const PixelRect& /*clip*/) {}
  // Whether Paint covers every pixel of the control, so what lies under it need not be painted.
  virtual bool Opaque() const { return false; }
  // The control's size changed.
  virtual void Resized() {}
  // The form is now drawn at another density (text measures differently there).
  virtual void ScaleChanged() {}
  friend class Form;

 private:
  Control* parent_;
  std::string name_;
  PixelRect area_;
  bool visible_ = true;
  bool enabled_ = true;
  std::vector<Control*> children_;
  mutable platform::NativeHandle handle_ = 0;

  bool CoveredByAChild(const PixelRect& areaInForm) const;
};

}  // namespace kel::forms
