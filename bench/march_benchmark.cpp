// What one step of the march costs at 1080p and at 4K, against a plain step that clears and
// presents the whole frame. The damaged-rectangle step should cost about the same at any size.
#include <benchmark/benchmark.h>

#include <memory>

#include "forms/runtime.h"
#include "march/march_screen.h"
#include "platform/headless/headless_platform.h"

namespace {

using namespace kel;

struct MarchOnScreen {
  // os is declared before runtime, so it exists when runtime is built on it; the interval is set
  // before the screen is made and loaded.
  explicit MarchOnScreen(platform::PixelSize size) : os(size), runtime(os) {
    os.SetDesktop(platform::headless::NeutralDesktop(size));
    os.calls.Keep(false);
    settings.MarchInterval = 75;
    display = std::make_unique<march::MarchScreen>(runtime, settings, cursorCount);
    runtime.Dispatch([&] { display->Load(); });
    window = os.WindowTitled("Form1");
  }

  platform::headless::HeadlessPlatform os;
  forms::Runtime runtime;
  settings::Settings settings;
  std::int32_t cursorCount = 0;
  // Declared after os, runtime and settings, so it is destroyed before the objects it was built
  // from.
  std::unique_ptr<march::MarchScreen> display;
  platform::headless::HeadlessWindow* window = nullptr;
};

void MarchStep(benchmark::State& state) {
  MarchOnScreen march({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
  for (auto _ : state) march.display->OnMarchTick();
}

// The baseline: each iteration copies the whole saved picture back over the display surface,
// steps, then presents one rectangle covering the whole frame, e.g. 3840 x 2160 at 4K.
void WholeFrameStep(benchmark::State& state) {
  MarchOnScreen march({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
  march::MarchScreen& display = *march.display;
  const forms::Picture background = display.Display.GetPicture();
  const platform::PixelRect all{0, 0, display.Display.Width(), display.Display.Height()};
  for (auto _ : state) {
    forms::BitBlt(display.Display.hDC(), 0, 0, all.width, all.height, *background, 0, 0,
                  forms::RasterOp::SrcCopy);
    display.OnMarchTick();
    march.window->Present(display.Picture().View(), std::span<const platform::PixelRect>(&all, 1));
  }
}

// range(0) is the width and range(1) the height.
BENCHMARK(MarchStep)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeFrameStep)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
