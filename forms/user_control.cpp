/*
 * A twips picture box that owns its timers, hands its property record to overridable handlers and
 * tracks which properties changed since the last save.
 */
#include "forms/user_control.h"

#include "forms/form.h"
#include "forms/runtime.h"

namespace kel::forms {

UserControl::UserControl(Control* parent, std::string name) : PictureBox(parent, std::move(name)) {
  SetScaleMode(kScaleTwips);
}

UserControl::~UserControl() = default;

Timer& UserControl::AddTimer(int intervalMs, std::function<void()> tick) {
  // Each timer lives on the heap, so the scheduler's pointer and the returned reference stay valid
  // as the vector grows.
  timers_.push_back(std::make_unique<Timer>(App().Timers(), intervalMs, std::move(tick)));
  return *timers_.back();
}

platform::FontSpec UserControl::AmbientFont() const {
  const Form* form = OwnerForm();
  return form ? form->Font : platform::FontSpec{};
}

void UserControl::LoadProperties(const PropertyBag& record) {
  OnReadProperties(record);
}

void UserControl::SaveProperties(PropertyBag& record) {
  OnWriteProperties(record);
  changed_.clear();
}

void UserControl::PropertyChanged(std::string_view name) {
  changed_.emplace(name);
  if (OnPropertyChanged) OnPropertyChanged(name);
}

void UserControl::Resized() {
  OnControlResize();
}

}  // namespace kel::forms
