// A Command button on the runtime's test form: the window sits at (150, 100) on the screen and
// the button at (20, 30) on its panel, 64 x 25 unless a test resizes it.
#pragma once

#include <string>
#include <string_view>

#include "controls/command.h"
#include "forms/picture.h"
#include "tests/forms/forms_fixture.h"

namespace kel::controls {

using forms::Picture;
using platform::Pixel;
using platform::PixelPoint;

inline Picture SkinFile(Skin skin) {
  switch (skin) {
    case Skin::HighLight:
      return forms::LoadAssetPicture("button/highlight.png");
    case Skin::Pressed:
      return forms::LoadAssetPicture("button/pressed.png");
    case Skin::Normal:
      return forms::LoadAssetPicture("button/normal.png");
    case Skin::Disable:
      return forms::LoadAssetPicture("button/disable.png");
    case Skin::HighLightSelect:
      return forms::LoadAssetPicture("button/highlight-select.png");
    case Skin::Selected:
      return forms::LoadAssetPicture("button/selected.png");
  }
  return nullptr;
}

class CommandTest : public forms::FormsTest {
 protected:
  static constexpr int kLeft = 20, kTop = 30;

  CommandTest() : button(&form.ClientPanel, "Cmd") {
    button.Move(kLeft, kTop, 64, 25);
    button.Click = [this] { ++clicks; };
  }

  // A button as the dialog has it: loaded from a record, enabled, tracking the pointer.
  // The form gave the button the focus when it showed, before the button was enabled; the
  // tests start with the focus elsewhere.
  void Ready() {
    button.LoadProperties(forms::PropertyBag());
    button.Initialize();
    form.Focus(nullptr);
  }
  // Points on the button, in screen and in window pixels.
  static PixelPoint OnScreen(int x, int y) { return {150 + kLeft + x, 100 + kTop + y}; }
  static PixelPoint InWindow(int x, int y) { return {kLeft + x, kTop + y}; }
  void PointAt(int x, int y, int buttons = 0) { os.MovePointer(OnScreen(x, y), buttons); }
  void PointAtScreen(PixelPoint point, int buttons = 0) { os.MovePointer(point, buttons); }
  void Press(forms::MouseButton which = forms::MouseButton::Left) {
    const auto at = os.PointerPosition();
    Window().MouseDown(which, 0, at->x - 150, at->y - 100);
  }
  void Release(forms::MouseButton which = forms::MouseButton::Left) {
    const auto at = os.PointerPosition();
    Window().MouseUp(which, 0, at->x - 150, at->y - 100);
  }
  // Lets `ticks` polls run.
  void Ticks(int ticks) { os.Advance(runtime, ticks * Command::kPollMs); }
  Pixel Face(int x, int y) const { return button.Image().At(x, y); }

  Command button;
  int clicks = 0;
};

}  // namespace kel::controls
