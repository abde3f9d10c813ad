// Where the button's input comes from: the host's mouse and focus events, over the face and
// over its caption alike, and a 100 ms poll that stands in for the leave event the host never
// sends.
#include "classic_rules/guarded.h"
#include "controls/command.h"
#include "forms/runtime.h"

namespace kel::controls {

void Command::Initialize() {
  StartTracking();
  PointerPollTimer.SetEnabled(true);
  PointerPollTimer.SetInterval(kPollMs);
}

void Command::OnPointerPollTick() {
  // Runs whether or not the button is enabled; the rules ignore it while disabled.
  if (!PointerOverOwnWindow()) OnPointerLeft();
}

bool Command::PointerOverOwnWindow() {
  // The caption has no window of its own, so the pointer over it reports the button's window;
  // a window of another program over the button reports that window.
  bool over = false;
  classic_rules::ResumeNext([&] {  // the port finds the pointer and the window under it
    const auto pointer = App().CursorPos();
    over = pointer && App().WindowFromPoint(*pointer) == hWnd();
  });
  return over;
}

void Command::OnMouseDown(forms::MouseButton button, int /*shift*/, int /*x*/, int /*y*/) {
  CommandRules::OnMouseDown(static_cast<int>(button));
}

void Command::OnMouseUp(forms::MouseButton button, int /*shift*/, int /*x*/, int /*y*/) {
  CommandRules::OnMouseUp(static_cast<int>(button));
}

void Command::OnMouseMove(int /*buttons*/, int /*shift*/, int /*x*/, int /*y*/) {
  CommandRules::OnMouseMove();
}

void Command::OnGotFocus() {
  CommandRules::OnGotFocus();
}

void Command::OnLostFocus() {
  CommandRules::OnLostFocus();
}

}  // namespace kel::controls
