// Writes what a small form with five buttons shows, one in each look (resting, focused,
// disabled, hovered, held down), to a PNG (and a copy four times as large), for a
// person to look at: command_snapshot out.png
#include <cstdio>
#include <memory>
#include <string>

#include "controls/command.h"
#include "forms/form.h"
#include "forms/picture_box.h"
#include "forms/png_file.h"
#include "forms/runtime.h"
#include "platform/headless/headless_platform.h"

namespace {

using namespace kel;

class SnapshotForm : public forms::Form {
 public:
  explicit SnapshotForm(forms::Runtime& runtime)
      : Form(runtime, "SnapshotForm", "Buttons"), Pic_C(this, "Pic_C") {
    Font = {"ＭＳ Ｐゴシック", 9.75, 400, false, false, 128};
  }
  void Form_Load() override {
    MoveTwips(150 * 15, 100 * 15, 240 * 15, 110 * 15);
    Pic_C.Move(0, 0, 240, 110);
    Pic_C.SetBackColor(0xD8E9EC);  // the dialog's beige
    Pic_C.Cls();
    const char* captions[] = {"設定", "キャンセル", "参照...", "再生", "OK"};
    for (int i = 0; i < 5; ++i) {
      buttons[i] = std::make_unique<controls::Command>(&Pic_C, "Cmd" + std::to_string(i));
      forms::PropertyBag record;
      record.WriteProperty("Caption", std::string(captions[i]), std::string());
      buttons[i]->LoadProperties(record);
      buttons[i]->Move(i < 4 ? 10 + (i % 2) * 115 : 10, i < 4 ? 10 + (i / 2) * 35 : 75,
                       i == 4 ? 220 : 101, i == 4 ? 28 : 25);
      buttons[i]->Initialize();
    }
  }

  forms::PictureBox Pic_C;
  std::unique_ptr<controls::Command> buttons[5];
};

platform::PixelBuffer Enlarged(const platform::PixelBuffer& picture, int times) {
  platform::PixelBuffer out{picture.width * times, picture.height * times, {}};
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      out.pixels[static_cast<std::size_t>(y) * out.width + x] =
          picture.pixels[static_cast<std::size_t>(y / times) * picture.width + x / times];
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: command_snapshot out.png\n");
    return 2;
  }
  platform::headless::HeadlessPlatform os;
  forms::Runtime runtime(os);
  SnapshotForm form(runtime);
  runtime.Dispatch([&] { form.Show(); });
  auto& window = *os.WindowOf(form.hWnd());
  const auto at = [&](const controls::Command& button, int x, int y) {
    return platform::PixelPoint{150 + button.Left() + x, 100 + button.Top() + y};
  };
  // Cmd0 rests; Cmd1 has the focus (tabbed onto); Cmd2 is disabled; Cmd3 is hovered; the wide
  // Cmd4 shows the face a held press paints (a real press would take the focus from Cmd1).
  form.buttons[1]->SetFocus();
  form.buttons[2]->SetEnabledProperty(false);
  os.MovePointer(at(*form.buttons[3], 50, 10));
  form.buttons[4]->DrawFace(controls::Skin::Pressed);
  os.Advance(runtime, 100);
  const std::string file = argv[1];
  if (!forms::WritePng(file, window.Shown())) return 1;
  if (!forms::WritePng(file + ".x4.png", Enlarged(window.Shown(), 4))) return 1;
  return 0;
}
