/*
 * Keeps a vertical scroll bar's value within Min..Max and turns presses, drags and keys into
 * changes of that value. Each change goes through ChangeValue, which repaints and fires Change
 * only when the value really moves. The arrows sit at the ends of the bar, and the square thumb is
 * placed in the track in proportion to where the value lies in the range. A press on an arrow or
 * on the track steps once and starts a repeat timer, which calls RepeatHeld until the mouse is
 * released; a press on the thumb lets OnMouseMove map the pointer to a value instead.
 */
#include "forms/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "classic_rules/failure.h"
#include "forms/classic_look.h"
#include "forms/runtime.h"

namespace kel::forms {

namespace {

constexpr int kUp = 0x26, kDown = 0x28, kLeft = 0x25, kRight = 0x27;
constexpr int kPageUp = 0x21, kPageDown = 0x22, kHome = 0x24, kEnd = 0x23;
// The thumb is never shorter than this, even when the bar is narrower.
constexpr int kSmallestThumb = 8;

// Right and bottom edges are excluded, so a point on the border between two parts belongs to only
// one of them.
bool Inside(const PixelRect& area, int x, int y) {
  return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
}

}  // namespace

VScrollBar::VScrollBar(Control* parent, std::string name) : Control(parent, std::move(name)) {}

VScrollBar::~VScrollBar() = default;

// The check uses Lowest and Highest rather than min_ and max_, so it also holds when Min is above
// Max.
void VScrollBar::SetValue(int value) {
  if (value < Lowest() || value > Highest())
    throw classic_rules::Failure("Invalid property value: Value");
  ChangeValue(value);
}

// Invalidate runs even if the value stays put, because the thumb's place depends on the range as
// well.
void VScrollBar::SetMin(int min) {
  min_ = min;
  Invalidate();
  ChangeValue(std::clamp(value_, Lowest(), Highest()));
}

void VScrollBar::SetMax(int max) {
  max_ = max;
  Invalidate();
  ChangeValue(std::clamp(value_, Lowest(), Highest()));
}

void VScrollBar::SetSmallChange(int change) {
  if (change < 1 || change > 32767)
    throw classic_rules::Failure("Invalid property value: SmallChange");
  smallChange_ = change;
}

void VScrollBar::SetLargeChange(int change) {
  if (change < 1 || change > 32767)
    throw classic_rules::Failure("Invalid property value: LargeChange");
  largeChange_ = change;
}

// Every change of value passes through here; setting the same value again neither repaints nor
// fires Change.
void VScrollBar::ChangeValue(int value) {
  if (value == value_) return;
  value_ = value;
  Invalidate();
  if (Change) Change();
}

// The direction flips when Max is below Min, so a positive step still moves down the bar. For
// example, Min 10, Max 0, value 5 and Step(2) give 3. The wide type keeps value plus steps from
// overflowing.
void VScrollBar::Step(int steps) {
  const long long direction = max_ >= min_ ? 1 : -1;
  const long long target = static_cast<long long>(value_) + direction * steps;
  ChangeValue(static_cast<int>(std::clamp<long long>(target, Lowest(), Highest())));
}

int VScrollBar::TrackTop() const {
  return UpArrow().height;
}

int VScrollBar::TrackLength() const {
  return std::max(0, Height() - UpArrow().height - DownArrow().height);
}

// The thumb is square, at least 8 pixels, and 0 when the track is too short for it. Width 16 and
// height 40 leave a track of 8, so there is no thumb.
int VScrollBar::ThumbLength() const {
  const int length = std::max(Width(), kSmallestThumb);
  return TrackLength() >= length ? length : 0;
}

// Each arrow takes at most half the height, so the two never overlap; with an odd height the extra
// pixel goes to the down arrow (height 21 gives 10 and 11).
PixelRect VScrollBar::UpArrow() const {
  return {0, 0, Width(), std::min(Width(), Height() / 2)};
}

PixelRect VScrollBar::DownArrow() const {
  const int height = std::min(Width(), Height() - Height() / 2);
  return {0, Height() - height, Width(), height};
}

PixelRect VScrollBar::Thumb() const {
  const int length = ThumbLength();
  if (length == 0) return {};
  const int room = TrackLength() - length;
  const long long span = static_cast<long long>(max_) - min_;
  // With Min above Max both span and value minus Min are negative, so the offset stays positive.
  // Room 84, range 0..100 and value 50 give an offset of 42.
  const long long offset = span == 0 ? 0 : room * (static_cast<long long>(value_) - min_) / span;
  return {0, TrackTop() + static_cast<int>(offset), Width(), length};
}

void VScrollBar::OnMouseDown(MouseButton button, int shift, int x, int y) {
  Control::OnMouseDown(button, shift, x, y);
  // A second press while a part is still held is ignored.
  if (button != MouseButton::Left || held_ != Part::None) return;
  // Kept for RepeatHeld, which stops paging once the thumb reaches this row.
  pointerY_ = y;
  const PixelRect thumb = Thumb();
  if (Inside(UpArrow(), x, y)) {
    held_ = Part::UpArrow;
    Step(-smallChange_);
  } else if (Inside(DownArrow(), x, y)) {
    held_ = Part::DownArrow;
    Step(smallChange_);
  } else if (!thumb.Empty() && Inside(thumb, x, y)) {
    held_ = Part::Thumb;
    dragOffset_ = y - thumb.y;
  } else if (!thumb.Empty() && y < thumb.y) {
    held_ = Part::PageUp;
    Step(-largeChange_);
  } else if (!thumb.Empty()) {
    held_ = Part::PageDown;
    Step(largeChange_);
  }
  // Thumb drags and presses that hit no part start no repeat timer.
  if (held_ == Part::None || held_ == Part::Thumb) return;
  Invalidate();
  heldTicks_ = 0;
  // The timer is made once and reused; heldTicks_ is reset so the delay counts from this press.
  if (!repeat_) repeat_ = std::make_unique<Timer>(App().Timers(), kRepeatIntervalMs);
  repeat_->OnTick([this] { RepeatHeld(); });
  repeat_->SetEnabled(false);
  repeat_->SetEnabled(true);
}

void VScrollBar::RepeatHeld() {
  // With 350 and 50 the early return covers ticks 1 to 6; the first repeat comes on tick 7,
  // because 7 × 50 is not below 350.
  if (++heldTicks_ * kRepeatIntervalMs < kRepeatDelayMs) return;
  const PixelRect thumb = Thumb();
  switch (held_) {
    case Part::UpArrow:
      Step(-smallChange_);
      break;
    case Part::DownArrow:
      Step(smallChange_);
      break;
    // Paging stops once the thumb has reached the pointer.
    case Part::PageUp:
      // With no thumb there is nothing to meet the pointer, so paging goes on until the end of the
      // range.
      if (thumb.Empty() || pointerY_ < thumb.y) Step(-largeChange_);
      break;
    case Part::PageDown:
      if (thumb.Empty() || pointerY_ >= thumb.y + thumb.height) Step(largeChange_);
      break;
    case Part::Thumb:
    case Part::None:
      break;
  }
}

void VScrollBar::OnMouseMove(int buttons, int shift, int x, int y) {
  Control::OnMouseMove(buttons, shift, x, y);
  pointerY_ = y;
  if (held_ != Part::Thumb) return;
  const int room = TrackLength() - ThumbLength();
  if (room <= 0) return;
  // The thumb's top is kept where the pointer grabbed it, clamped to the track. Room 84 and an
  // offset of 42 over 0..100 give 50.
  const int offset = std::clamp(y - dragOffset_ - TrackTop(), 0, room);
  const double value =
      min_ + static_cast<double>(offset) * (static_cast<double>(max_) - min_) / room;
  ChangeValue(static_cast<int>(std::lround(value)));
}

void VScrollBar::OnMouseUp(MouseButton button, int shift, int x, int y) {
  Control::OnMouseUp(button, shift, x, y);
  if (button != MouseButton::Left) return;
  // Any held part is released and the repeat stopped; the repaint shows the arrow unpressed.
  held_ = Part::None;
  if (repeat_) repeat_->SetEnabled(false);
  Invalidate();
}

void VScrollBar::OnKeyDown(int keyCode, int shift) {
  Control::OnKeyDown(keyCode, shift);
  switch (keyCode) {
    case kUp:
    case kLeft:
      return Step(-smallChange_);
    case kDown:
    case kRight:
      return Step(smallChange_);
    case kPageUp:
      return Step(-largeChange_);
    case kPageDown:
      return Step(largeChange_);
    case kHome:
      // Home and End go to the top and bottom even when Min is above Max.
      return ChangeValue(min_);
    case kEnd:
      return ChangeValue(max_);
    default:
      return;
  }
}

void VScrollBar::Paint(Surface& target, int originX, int originY, const PixelRect& clip) {
  Runtime& app = App();
  const auto inForm = [&](const PixelRect& area) {
    return PixelRect{area.x + originX, area.y + originY, area.width, area.height};
  };
  const PixelRect track = inForm({0, TrackTop(), Width(), TrackLength()});
  DrawScrollTrack(app, target, track, clip);
  // With an empty range the arrows are drawn disabled and the thumb is hidden.
  const bool enabled = Enabled() && Lowest() != Highest();
  const bool upHeld = held_ == Part::UpArrow, downHeld = held_ == Part::DownArrow;
  DrawButtonFace(app, target, inForm(UpArrow()), upHeld, clip);
  DrawArrow(app, target, inForm(UpArrow()), ArrowDirection::Up, enabled, upHeld, clip);
  DrawButtonFace(app, target, inForm(DownArrow()), downHeld, clip);
  DrawArrow(app, target, inForm(DownArrow()), ArrowDirection::Down, enabled, downHeld, clip);
  if (const PixelRect thumb = Thumb(); !thumb.Empty() && enabled)
    DrawButtonFace(app, target, inForm(thumb), false, clip);
}

}  // namespace kel::forms
