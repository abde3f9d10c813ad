// What the skinned button costs: one paint of a 101 x 25 face (goal: under 50 µs), and four
// idle buttons' pointer polls over one simulated minute (goal: under 0.05 % of a core, that is
// under 30 ms of work per minute).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "forms/runtime.h"
#include "platform/headless/headless_platform.h"
#include "tests/controls/buttons_form.h"

namespace {

using namespace kel;

struct Dialog {
  Dialog()
      : runtime(os),
        form(runtime, {480, 360},
             {{"設定", {20, 320, 101, 25}},
              {"キャンセル", {130, 320, 101, 25}},
              {"参照...", {240, 320, 101, 25}},
              {"再生", {350, 320, 101, 25}}}) {
    runtime.Dispatch([&] { form.Show(); });
    // The pointer rests over the dialog's background, off every button.
    os.MovePointer({100 + 240, 100 + 100});
  }
  platform::headless::HeadlessPlatform os;
  forms::Runtime runtime;
  controls::ButtonsForm form;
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
