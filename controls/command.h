// The skinned push button: a face painted from skin pictures around a two-colour gradient, a
// centred caption, the interaction rules of CommandRules, and a 100 ms pointer poll that finds
// out when the pointer has left it, which no host event tells.
//
// The control stays enabled for the host whatever its Enabled property says: a disabled button
// still takes the focus and the mouse, and ignores them in its rules.
#pragma once

#include <cstdint>
#include <string>

#include "controls/command_rules.h"
#include "forms/label.h"
#include "forms/line.h"
#include "forms/timer.h"
#include "forms/user_control.h"

namespace kel::controls {

class Command : public forms::UserControl, private CommandRules {
 public:
  static constexpr const char* kClassId = "Vostrel.Command";
  static constexpr int kPollMs = 100;

  Command(forms::Control* parent, std::string name);

  // The host's flag, not the Enabled property below.
  using forms::Control::Enabled;

  // Starts tracking: the state becomes Normal without painting, and the pointer poll runs.
  void Initialize();

  // Properties. Click is Control::Click, raised only by the rules.
  const std::string& Caption() const { return CaptionLabel.Caption(); }
  void SetCaption(std::string caption);
  platform::FontSpec Font() const { return CaptionLabel.Font(); }
  void SetFont(const platform::FontSpec& font);
  // Reading repaints the resting face.
  std::int32_t FontColour();
  void SetFontColour(std::int32_t colour);
  // The Enabled property, apart from the host's own Control::Enabled. The first reading
  // enables a fresh button; every reading repaints.
  bool EnabledProperty();
  void SetEnabledProperty(bool enabled);
  // The Visible property is the face's opacity: 0 transparent, 255 when read back opaque.
  std::uint8_t VisibleProperty();
  void SetVisibleProperty(std::uint8_t visible);

  // The fields, read by tests and benchmarks.
  ButtonState State() const { return CommandRules::State; }
  bool ButtonHeld() const { return CommandRules::ButtonHeld; }
  bool EnabledFlag() const { return CommandRules::EnabledFlag; }
  bool ShadeReversed() const { return shadeReversed_; }
  std::uint8_t FirstRun() const { return firstRun_; }
  const forms::Timer& Poll() const { return PointerPollTimer; }

  // Repaints the face with a skin, the gradient first and the caption re-centred after.
  void DrawFace(Skin skin) override;
  // The resting or the disabled face, with the caption enabled or greyed to match.
  void ShowEnabledLook();

  // Host input, handed to the rules.
  void OnMouseDown(forms::MouseButton button, int shift, int x, int y) override;
  void OnMouseUp(forms::MouseButton button, int shift, int x, int y) override;
  void OnMouseMove(int buttons, int shift, int x, int y) override;
  void OnGotFocus() override;
  void OnLostFocus() override;
  // The host's own idea of a click (a press and a release over the control) is not ours.
  void OnClick() override {}

  forms::Label CaptionLabel;
  forms::LineControl LeftLine;
  forms::LineControl TopLine;
  forms::LineControl RightLine;
  forms::LineControl BottomLine;

 protected:
  void OnReadProperties(const forms::PropertyBag& record) override;
  void OnWriteProperties(forms::PropertyBag& record) override;
  void OnControlResize() override { ShowEnabledLook(); }

 private:
  void RaiseClick() override { forms::Control::OnClick(); }
  void OnPointerPollTick();
  bool PointerOverOwnWindow();
  void PaintShade();
  void PlaceCaption(int faceHeightTwips);
  void ResetLook();

  forms::Timer& PointerPollTimer;
  bool shadeReversed_ = false;
  std::uint8_t firstRun_ = 0;
};

}  // namespace kel::controls
