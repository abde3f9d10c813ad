// Writes what a small form with five buttons shows, one in each look (resting, focused,
// disabled, hovered, held down), to a PNG (and a copy four times as large), for a
// person to look at: command_snapshot out.png
#include <cstdio>
#include <memory>
#include <string>

#include "forms/png_file.h"
#include "forms/runtime.h"
#include "platform/headless/headless_platform.h"
#include "tests/controls/buttons_form.h"

namespace {

using namespace kel;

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
  controls::ButtonsForm form(runtime, {240, 110},
                             {{"設定", {10, 10, 101, 25}},
                              {"キャンセル", {125, 10, 101, 25}},
                              {"参照...", {10, 45, 101, 25}},
                              {"再生", {125, 45, 101, 25}},
                              {"OK", {10, 75, 220, 28}}});
  runtime.Dispatch([&] { form.Show(); });
  auto& window = *os.WindowOf(form.hWnd());
  const auto at = [&](const controls::Command& button, int x, int y) {
    return platform::PixelPoint{100 + button.Left() + x, 100 + button.Top() + y};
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
