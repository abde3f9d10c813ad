#include "app/record.h"

#include <cstdio>
#include <ctime>
#include <system_error>

#include "app/vostrel_b.h"
#include "display/vostrel_s.h"
#include "forms/picture.h"
#include "forms/png_file.h"
#include "platform/headless/headless_platform.h"
#include "settings/settings_file.h"

namespace kel::app {

namespace {

int Refuse(const std::string& problem) {
  std::fprintf(stderr, "kelvadrin: %s\n", problem.c_str());
  return 2;
}

double SecondsSinceMidnightNow() {
  const std::time_t now = std::time(nullptr);
  // The program has one thread, so the shared result of localtime is safe here.
  const std::tm* local = std::localtime(&now);
  if (!local) return 0.0;
  return local->tm_hour * 3600.0 + local->tm_min * 60.0 + local->tm_sec;
}

std::optional<platform::PixelBuffer> DesktopPicture(const RecordOptions& options) {
  if (!options.desktop) return platform::headless::NeutralDesktop(options.size);
  const forms::Picture picture = forms::LoadPictureFile(*options.desktop);
  if (!picture) return std::nullopt;
  return platform::PixelBuffer{picture->Width(), picture->Height(), picture->Pixels()};
}

std::filesystem::path FrameFile(const std::filesystem::path& folder, int step) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%04d.png", step);
  return folder / name;
}

}  // namespace

int RecordRun(const RecordOptions& options) {
  const auto desktop = DesktopPicture(options);
  if (!desktop) return Refuse("cannot read the desktop picture " + options.desktop->string());
  std::error_code error;
  std::filesystem::create_directories(options.folder, error);
  if (error) return Refuse("cannot make the folder " + options.folder.string());

  platform::headless::HeadlessPlatform os(options.size);
  os.SetDesktop(*desktop);
  os.SetTimeOfDay(options.seed.value_or(SecondsSinceMidnightNow()));
  if (options.settingsFolder) os.SetFolders(*options.settingsFolder, *options.settingsFolder);

  forms::Runtime runtime(os);
  Vostrel_B module(runtime);
  settings::LoadSettings(module.Settings, os);
  // A recording is silent and leaves the pointer alone; everything else is as /s runs it.
  module.Settings.BgmKind = 0;
  display::Vostrel_S& display = module.Display();
  runtime.Dispatch([&] { display.Load(); });
  const platform::headless::HeadlessWindow* window = os.WindowTitled("Form1");
  if (!window) return Refuse("the display did not start");

  for (int step = 0; step <= options.steps; ++step) {
    if (step > 0) os.Advance(runtime, display.Timer3.Interval());
    if (!forms::WritePng(FrameFile(options.folder, step), window->Shown())) {
      return Refuse("cannot write " + FrameFile(options.folder, step).string());
    }
  }
  return 0;
}

}  // namespace kel::app
