#include "controls/command_rules.h"

namespace kel::controls {

void CommandRules::Become(ButtonState state, Skin skin) {
  State = state;
  DrawFace(skin);
}

void CommandRules::OnMouseMove() {
  if (!Enabled()) return;
  if (State == ButtonState::Normal) Become(ButtonState::HighLight, Skin::HighLight);
  // A move while the left button is held never brings the highlight back: a press dragged off
  // a focused button stays cancelled.
  if (State == ButtonState::Selected && !ButtonHeld) {
    Become(ButtonState::HighLightSelect, Skin::HighLightSelect);
  }
}

void CommandRules::OnMouseDown(int button) {
  if (!Enabled() || button != kLeftButton) return;
  ButtonHeld = true;
  DrawFace(Skin::Pressed);
}

void CommandRules::OnMouseUp(int button) {
  if (!Enabled()) return;
  if (button == kLeftButton) {
    ButtonHeld = false;
    // Released over an unfocused button: the state stays HighLight, the face goes back to rest.
    if (State == ButtonState::HighLight) DrawFace(Skin::Normal);
    if (State == ButtonState::HighLightSelect) DrawFace(Skin::HighLightSelect);
  }
  // Any button clicks, unless the poll saw the press dragged off.
  if (State != ButtonState::Selected) RaiseClick();
}

void CommandRules::OnGotFocus() {
  if (!Enabled()) return;
  if (State != ButtonState::HighLight) {
    Become(ButtonState::Selected, Skin::Selected);
  } else {
    // Focus arriving under the pointer is what a press on an unfocused button does.
    Become(ButtonState::HighLightSelect, Skin::Pressed);
  }
}

void CommandRules::OnLostFocus() {
  if (!Enabled()) return;
  if (State != ButtonState::Normal) Become(ButtonState::Normal, Skin::Normal);
}

void CommandRules::OnPointerLeft() {
  if (!Enabled()) return;
  if (State == ButtonState::HighLight) Become(ButtonState::Normal, Skin::Normal);
  if (State == ButtonState::HighLightSelect) Become(ButtonState::Selected, Skin::Selected);
}

}  // namespace kel::controls
