// A vertical scroll bar in the classic look: an arrow button at each end, a dithered track and
// a square thumb. An arrow held down repeats; a press in the track pages by LargeChange until
// the thumb reaches the pointer; the thumb drags; with the focus, the arrow keys step by
// SmallChange, Page Up and Page Down by LargeChange, Home and End go to the ends. Change runs
// after every change of Value, whoever made it. Min may be above Max: the top is always Min.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "forms/control.h"
#include "forms/timer.h"

namespace kel::forms {

class VScrollBar : public Control {
 public:
  VScrollBar(Control* parent, std::string name);
  ~VScrollBar() override;

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Value() const { return value_; }
  int SmallChange() const { return smallChange_; }
  int LargeChange() const { return largeChange_; }
  // A value outside Min..Max is a Failure and keeps the value.
  void SetValue(int value);
  // The value is pulled into the new range (a Change when that moves it).
  void SetMin(int min);
  void SetMax(int max);
  // Changes of 1 to 32767; anything else is a Failure.
  void SetSmallChange(int change);
  void SetLargeChange(int change);

  std::function<void()> Change;

  // A scroll bar that is part of another control (a drop-down list) leaves the focus alone.
  bool takesFocus = true;
  bool CanTakeFocus() const override { return takesFocus; }
  bool Windowed() const override { return true; }

  void OnMouseDown(MouseButton button, int shift, int x, int y) override;
  void OnMouseUp(MouseButton button, int shift, int x, int y) override;
  void OnMouseMove(int buttons, int shift, int x, int y) override;
  void OnKeyDown(int keyCode, int shift) override;

  // Where the parts are, in the bar's pixels (for tests and for drawing).
  PixelRect UpArrow() const;
  PixelRect DownArrow() const;
  // Empty when the track is too short to hold one.
  PixelRect Thumb() const;

  // Repeat timing of a held arrow or track: the first repeat after this delay, then one per
  // interval.
  static constexpr int kRepeatDelayMs = 350;
  static constexpr int kRepeatIntervalMs = 50;

 protected:
  void Paint(Surface& target, int originX, int originY, const PixelRect& clip) override;
  bool Opaque() const override { return true; }

 private:
  enum class Part { None, UpArrow, DownArrow, PageUp, PageDown, Thumb };

  int Lowest() const { return std::min(min_, max_); }
  int Highest() const { return std::max(min_, max_); }
  // Moves the value `steps` toward Max (negative: toward Min), stopping at the ends.
  void Step(int steps);
  void ChangeValue(int value);
  void RepeatHeld();
  int TrackTop() const;
  int TrackLength() const;
  int ThumbLength() const;

  int min_ = 0;
  int max_ = 32767;
  int value_ = 0;
  int smallChange_ = 1;
  int largeChange_ = 1;
  Part held_ = Part::None;
  int pointerY_ = 0;
  int dragOffset_ = 0;
  int heldTicks_ = 0;
  std::unique_ptr<Timer> repeat_;
};

}  // namespace kel::forms
