// The base of a control of our own making: a surface of its own to draw on (everything a
// picture box has, ScaleMode twips by default, BackStyle), timers, its own mouse and focus
// events, and a property record it is loaded from and saved to.
//
// Mouse events over its windowless children (its caption label) are its own: the pointer over
// them counts as over the control, with positions in the control's pixels. Its hWnd is its own,
// so the window under the pointer names it while the pointer is over any part of it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "forms/picture_box.h"
#include "forms/property_bag.h"
#include "forms/timer.h"

namespace kel::forms {

class UserControl : public PictureBox {
 public:
  UserControl(Control* parent, std::string name);
  ~UserControl() override;

  // A timer owned by the control, not running until enabled.
  Timer& AddTimer(int intervalMs, std::function<void()> tick);

  // The font of the form that holds the control.
  platform::FontSpec AmbientFont() const;

  // Loading and saving: the host hands the record to the control's handlers.
  void LoadProperties(const PropertyBag& record);
  void SaveProperties(PropertyBag& record);
  // Marks a property as changed since the last save, and tells the host.
  void PropertyChanged(std::string_view name);
  const std::set<std::string, std::less<>>& ChangedProperties() const { return changed_; }
  std::function<void(std::string_view name)> OnPropertyChanged;

  bool CanTakeFocus() const override { return true; }
  bool TakesChildrenMouse() const override { return true; }

 protected:
  // The control's own handlers of its record.
  virtual void OnReadProperties(const PropertyBag& /*record*/) {}
  virtual void OnWriteProperties(PropertyBag& /*record*/) {}
  // The control's size changed (it is told after the change).
  virtual void OnControlResize() {}
  void Resized() override;

 private:
  std::vector<std::unique_ptr<Timer>> timers_;
  std::set<std::string, std::less<>> changed_;
};

}  // namespace kel::forms
