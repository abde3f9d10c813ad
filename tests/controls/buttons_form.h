// A dialog-like form holding a few Command buttons, each made as the dialog makes its own:
// created by class id from a record with its caption, placed, then told to start tracking.
// The window sits at (100, 100) on the screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/command.h"
#include "controls/control_classes.h"
#include "forms/form.h"
#include "forms/picture_box.h"

namespace kel::controls {

struct PlacedButton {
  std::string caption;
  platform::PixelRect place;
};

class ButtonsForm : public forms::Form {
 public:
  ButtonsForm(forms::Runtime& runtime, platform::PixelSize size, std::vector<PlacedButton> placed)
      : Form(runtime, "ButtonsForm", "<Kelvadrin>"),
        ClientPanel(this, "Pic_C"),
        size_(size),
        placed_(std::move(placed)) {
    Font = {"ＭＳ Ｐゴシック", 9.75, 400, false, false, 128};
  }

  void OnLoad() override {
    MoveTwips(100 * 15, 100 * 15, size_.width * 15, size_.height * 15);
    ClientPanel.Move(0, 0, size_.width, size_.height);
    ClientPanel.SetBackColor(0xD8E9EC);  // the dialog's beige
    ClientPanel.Cls();
    for (const PlacedButton& each : placed_) {
      forms::PropertyBag record;
      record.WriteProperty("Caption", each.caption, std::string());
      auto control = LoadUserControl(Command::kClassId, &ClientPanel,
                                     "Cmd" + std::to_string(buttons.size()), record, each.place);
      buttons.emplace_back(static_cast<Command*>(control.release()));
      buttons.back()->Initialize();
    }
  }

  forms::PictureBox ClientPanel;
  std::vector<std::unique_ptr<Command>> buttons;

 private:
  platform::PixelSize size_;
  std::vector<PlacedButton> placed_;
};

}  // namespace kel::controls
