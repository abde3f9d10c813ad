// The control tree: every visible thing on a form is a control with a place in its parent's
// pixels, its own events, and children drawn over it in order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/surface.h"
#include "platform/platform.h"

namespace kel::forms {

class Form;

class Control {
 public:
  Control(Control* parent, std::string name);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  Control* Parent() const { return parent_; }
  Form* OwnerForm();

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

  // Position of this control's origin in its form's pixels.
  platform::PixelSize OriginInForm() const;
  // The deepest visible control at a point given in this control's pixels.
  Control* ControlAt(int x, int y);

  // A control that keeps its own picture of itself can have it shown as it is.
  virtual const Surface* OwnImage() const { return nullptr; }
  // The topmost visible child, if any.
  Control* TopChild() const;
  const std::vector<Control*>& Children() const { return children_; }
  // Draws this control and its children into the form's picture; `clip` is in form pixels.
  void PaintTree(Surface& target, const PixelRect& clip);

  // Events raised to the form's code.
  std::function<void()> Click;
  std::function<void(platform::MouseButton, int x, int y)> MouseDown;
  std::function<void(platform::MouseButton, int x, int y)> MouseUp;
  std::function<void(int x, int y)> MouseMove;

 protected:
  virtual void Paint(Surface& /*target*/, int /*originX*/, int /*originY*/,
                     const PixelRect& /*clip*/) {}
  // Whether Paint covers every pixel of the control, so what lies under it need not be painted.
  virtual bool Opaque() const { return false; }

  // Asks the form to put this part of the control (control pixels) on the screen.
  void Invalidate(const PixelRect& area);

 private:
  Control* parent_;
  std::string name_;
  PixelRect area_;
  bool visible_ = true;
  std::vector<Control*> children_;

  bool CoveredByAChild(const PixelRect& areaInForm) const;
};

}  // namespace kel::forms
