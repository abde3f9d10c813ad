// The skinned button's interaction rules: which skin each input paints, and when Click is raised.
// Painting and raising the event belong to the control; these rules only decide.
#pragma once

#include <cstdint>

namespace kel::controls {

// The six pictures a face can be painted with.
enum class Skin { HighLight, Pressed, Normal, Disable, HighLightSelect, Selected };

// Whether the pointer is over the button and whether it has the focus. There is no pressed and
// no disabled state: those are looks, painted without changing the state.
enum class ButtonState : std::uint8_t {
  Unset = 0,  // Initialize has not run: nothing highlights yet
  Normal = 1,
  HighLight = 2,
  Selected = 3,
  HighLightSelect = 4,
};

class CommandRules {
 public:
  virtual ~CommandRules() = default;

  // Host input. Every handler but Initialize does nothing while the button is disabled.
  void OnMouseMove();
  void OnMouseDown(int button);
  void OnMouseUp(int button);
  void OnGotFocus();
  void OnLostFocus();
  // The pointer poll found the pointer somewhere other than over the button.
  void OnPointerLeft();
  // Starts tracking: the state becomes Normal without painting.
  void StartTracking() { State = ButtonState::Normal; }

  ButtonState State = ButtonState::Unset;
  bool ButtonHeld = false;   // from a left press on the button until the next left release
  bool EnabledFlag = false;  // a fresh control is disabled until enabled

 protected:
  virtual void DrawFace(Skin skin) = 0;
  virtual void RaiseClick() = 0;

 private:
  bool Enabled() const { return EnabledFlag; }
  void Become(ButtonState state, Skin skin);
};

inline constexpr int kLeftButton = 1;

}  // namespace kel::controls
