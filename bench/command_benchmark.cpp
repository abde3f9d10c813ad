// What the skinned button costs: one paint of a 101 x 25 face (goal: under 50 µs), and four
// idle buttons' pointer polls over one simulated minute (goal: under 0.05 % of a core, that is
// under 30 ms of work per minute).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "controls/command.h"
#include "forms/form.h"
#include "forms/picture_box.h"
#include "forms/runtime.h"
#include "platform/headless/headless_platform.h"

namespace {

using namespace kel;

class DialogLike : public forms::Form {
 public:
  explicit DialogLike(forms::Runtime& runtime)
      : Form(runtime, "DialogLike", "<Kelvadrin>"), Pic_C(this, "Pic_C") {
    Font = {"ＭＳ Ｐゴシック", 9.75, 400, false, false, 128};
  }
  void Form_Load() override {
    MoveTwips(100 * 15, 100 * 15, 480 * 15, 360 * 15);
    Pic_C.Move(0, 0, 480, 360);
    Pic_C.SetBackColor(0xD8E9EC);
    Pic_C.Cls();
    for (int i = 0; i < 4; ++i) {
      buttons[i] = std::make_unique<controls::Command>(&Pic_C, "Cmd" + std::to_string(i));
      forms::PropertyBag record;
      record.WriteProperty("Caption", std::string("キャンセル"), std::string());
      buttons[i]->LoadProperties(record);
      buttons[i]->Move(20 + 110 * i, 320, 101, 25);
      buttons[i]->Initialize();
    }
  }
  forms::PictureBox Pic_C;
  std::unique_ptr<controls::Command> buttons[4];
};

struct Dialog {
  Dialog() : runtime(os), form(runtime) {
    runtime.Dispatch([&] { form.Show(); });
    // The pointer rests over the dialog's background, off every button.
    os.MovePointer({100 + 240, 100 + 100});
  }
  platform::headless::HeadlessPlatform os;
  forms::Runtime runtime;
  DialogLike form;
};

void DrawFace101x25(benchmark::State& state) {
  Dialog dialog;
  controls::Command& button = *dialog.form.buttons[0];
  const controls::Skin skins[2] = {controls::Skin::HighLight, controls::Skin::Normal};
  int i = 0;
  for (auto _ : state) button.DrawFace(skins[i++ & 1]);
}

void FourIdlePollsForAMinute(benchmark::State& state) {
  Dialog dialog;
  for (auto _ : state) dialog.os.Advance(dialog.runtime, 60'000);
  // Seconds of work per 60 s of the dialog being open, in percent of one core:
  // seconds / (iterations * 60) * 100.
  state.counters["core_share_percent"] =
      benchmark::Counter(0.6 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(DrawFace101x25)->Unit(benchmark::kMicrosecond);
BENCHMARK(FourIdlePollsForAMinute)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
