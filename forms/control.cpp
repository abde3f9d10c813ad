/*
 * Shared behaviour of every control in the tree: a child adds itself to its parent's list when
 * built and removes itself when destroyed, the owning form is found by walking parent links to the
 * root, and places become form pixels by adding up each ancestor's offset. Painting runs parent
 * first, then children in list order; hit testing runs from the last child back, so a later child
 * wins. Hiding, disabling or destroying a control has the form Forget it, dropping focus, press,
 * hover and popup pointers into it or its descendants.
 */
#include "forms/control.h"

#include <algorithm>

#include "classic_rules/failure.h"
#include "forms/form.h"
#include "forms/runtime.h"

namespace kel::forms {

Control::Control(Control* parent, std::string name) : parent_(parent), name_(std::move(name)) {
  if (parent_) parent_->children_.push_back(this);
}

Control::~Control() {
  // The form itself is the root and is not told to forget itself.
  if (Form* form = OwnerForm(); form && form != this) form->Forget(*this);
  if (parent_) std::erase(parent_->children_, this);
}

Form* Control::OwnerForm() {
  Control* control = this;
  while (control->parent_) control = control->parent_;
  // A tree whose root is not a Form yields nullptr, which App turns into a Failure.
  return dynamic_cast<Form*>(control);
}

const Form* Control::OwnerForm() const {
  return const_cast<Control*>(this)->OwnerForm();
}

Runtime& Control::App() const {
  const Form* form = OwnerForm();
  if (!form) throw classic_rules::Failure("The control lives on no form");
  return const_cast<Form*>(form)->App();
}

void Control::Move(int left, int top, int width, int height) {
  const PixelRect before = area_;
  // Negative sizes clamp to zero: Move(5, 5, -3, 10) gives width 0.
  area_ = {left, top, std::max(width, 0), std::max(height, 0)};
  if (area_ == before) return;
  if (before.width != area_.width || before.height != area_.height) Resized();
  // A hidden control or the root has no repaint done here.
  if (!visible_ || !parent_) return;
  // What the control covered shows again, and the control shows at its new place.
  const platform::PixelSize origin = parent_->OriginInForm();
  if (Form* form = OwnerForm()) {
    const PixelRect areas[2] = {
        {before.x + origin.width, before.y + origin.height, before.width, before.height},
        {area_.x + origin.width, area_.y + origin.height, area_.width, area_.height}};
    form->Repaint(areas);
  }
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  if (Form* form = OwnerForm(); form && form != this) {
    if (!visible) form->Forget(*this);
    // The parent repaints the area because Invalidate on this control returns early once it is
    // hidden, so hiding would otherwise leave it on screen.
    if (parent_) parent_->Invalidate(area_);
  }
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (Form* form = OwnerForm(); form && form != this && !enabled) form->Forget(*this);
  Invalidate();
}

bool Control::ShownAndEnabled() const {
  // Checks this control and each ancestor up to the root.
  for (const Control* control = this; control; control = control->parent_) {
    if (!control->visible_ || !control->enabled_) return false;
  }
  return true;
}

bool Control::HasFocus() const {
  const Form* form = OwnerForm();
  return form && form->ActiveControl() == this;
}

void Control::SetFocus() {
  Form* form = OwnerForm();
  if (!form || !CanTakeFocus() || !ShownAndEnabled())
    throw classic_rules::Failure("Invalid procedure call: the control cannot take the focus");
  form->Focus(this);
}

platform::NativeHandle Control::hWnd() const {
  // A windowless control reports the nearest ancestor's handle, or 0 with no parent; a windowed
  // one gets its handle on first request and caches it.
  if (!Windowed()) return parent_ ? parent_->hWnd() : 0;
  if (handle_ == 0) handle_ = App().NewControlHandle();
  return handle_;
}

platform::PixelSize Control::OriginInForm() const {
  platform::PixelSize origin{0, 0};
  // The root adds nothing, so the form's origin is (0,0); a control at (4,6) in a frame at (10,20)
  // gets (14,26).
  for (const Control* control = this; control->parent_; control = control->parent_) {
    origin.width += control->area_.x;
    origin.height += control->area_.y;
  }
  return origin;
}

PixelRect Control::AreaInForm() const {
  const platform::PixelSize origin = OriginInForm();
  return {origin.width, origin.height, area_.width, area_.height};
}

Control* Control::ControlAt(int x, int y) {
  // Children are searched from last to first, so the one drawn on top is hit; the point is shifted
  // into the child's pixels before recursing.
  for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
    Control* candidate = *child;
    const PixelRect& area = candidate->area_;
    if (candidate->visible_ && x >= area.x && y >= area.y && x < area.x + area.width &&
        y < area.y + area.height) {
      return candidate->ControlAt(x - area.x, y - area.y);
    }
  }
  return this;
}

void Control::PaintTree(Surface& target, const PixelRect& clip) {
  if (!visible_) return;
  const platform::PixelSize origin = OriginInForm();
  // The root covers the whole target rather than its own area.
  const PixelRect mine = parent_ ? PixelRect{origin.width, origin.height, area_.width, area_.height}
                                 : PixelRect{0, 0, target.Width(), target.Height()};
  const PixelRect visible = Intersect(mine, clip);
  if (visible.Empty()) return;
  // Only the control's own Paint is skipped when one opaque child covers the whole visible part;
  // its children still paint.
  if (!CoveredByAChild(visible)) Paint(target, origin.width, origin.height, visible);
  for (Control* child : children_) child->PaintTree(target, visible);
}

Control* Control::TopChild() const {
  for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
    if ((*child)->visible_) return *child;
  }
  return nullptr;
}

bool Control::CoveredByAChild(const PixelRect& areaInForm) const {
  for (const Control* child : children_) {
    if (!child->visible_ || !child->Opaque()) continue;
    const platform::PixelSize origin = child->OriginInForm();
    const PixelRect childArea{origin.width, origin.height, child->area_.width, child->area_.height};
    // The intersection equals the area only when the area lies wholly inside this child.
    if (Intersect(childArea, areaInForm) == areaInForm) return true;
  }
  return false;
}

void Control::Invalidate(const PixelRect& area) {
  Form* form = OwnerForm();
  if (!form || !visible_) return;
  const platform::PixelSize origin = OriginInForm();
  form->Repaint({area.x + origin.width, area.y + origin.height, area.width, area.height});
}

void Control::OnMouseDown(MouseButton button, int shift, int x, int y) {
  if (MouseDown) MouseDown(button, shift, x, y);
}

void Control::OnMouseUp(MouseButton button, int shift, int x, int y) {
  if (MouseUp) MouseUp(button, shift, x, y);
}

void Control::OnMouseMove(int buttons, int shift, int x, int y) {
  if (MouseMove) MouseMove(buttons, shift, x, y);
}

void Control::OnMouseExit() {
  if (MouseExit) MouseExit();
}

void Control::OnClick() {
  if (Click) Click();
}

void Control::OnGotFocus() {
  if (GotFocus) GotFocus();
}

void Control::OnLostFocus() {
  if (LostFocus) LostFocus();
}

void Control::OnKeyDown(int keyCode, int shift) {
  if (KeyDown) KeyDown(keyCode, shift);
}

void Control::OnKeyUp(int keyCode, int shift) {
  if (KeyUp) KeyUp(keyCode, shift);
}

}  // namespace kel::forms
