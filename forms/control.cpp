#include "forms/control.h"

#include <algorithm>

#include "forms/form.h"

namespace kel::forms {

Control::Control(Control* parent, std::string name) : parent_(parent), name_(std::move(name)) {
  if (parent_) parent_->children_.push_back(this);
}

Control::~Control() {
  if (parent_) std::erase(parent_->children_, this);
}

Form* Control::OwnerForm() {
  Control* control = this;
  while (control->parent_) control = control->parent_;
  return dynamic_cast<Form*>(control);
}

void Control::Move(int left, int top, int width, int height) {
  area_ = {left, top, std::max(width, 0), std::max(height, 0)};
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Invalidate({0, 0, area_.width, area_.height});
}

platform::PixelSize Control::OriginInForm() const {
  platform::PixelSize origin{0, 0};
  for (const Control* control = this; control->parent_; control = control->parent_) {
    origin.width += control->area_.x;
    origin.height += control->area_.y;
  }
  return origin;
}

Control* Control::ControlAt(int x, int y) {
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
  const PixelRect mine = parent_ ? PixelRect{origin.width, origin.height, area_.width, area_.height}
                                 : PixelRect{0, 0, target.Width(), target.Height()};
  const PixelRect visible = Intersect(mine, clip);
  if (visible.Empty()) return;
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
    if (Intersect(childArea, areaInForm) == areaInForm) return true;
  }
  return false;
}

void Control::Invalidate(const PixelRect& area) {
  Form* form = OwnerForm();
  if (!form) return;
  const platform::PixelSize origin = OriginInForm();
  form->Repaint({area.x + origin.width, area.y + origin.height, area.width, area.height});
}

}  // namespace kel::forms
