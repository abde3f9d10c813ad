#include "app/record.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "app/desktop_picture.h"
#include "app/start_up.h"
#include "forms/png_file.h"
#include "march/march_screen.h"
#include "platform/durable_files.h"
#include "platform/headless/headless_platform.h"
#include "platform/messages.h"
#include "settings/settings_file.h"

namespace kel::app {

namespace {

int Refuse(const std::string& problem) {
  platform::WriteMessage(problem);
  return 2;
}

// The run itself failed, as start-up may with the settings it is given.
int Fail(const std::string& problem) {
  platform::WriteMessage(problem);
  return 1;
}

double SecondsSinceMidnightNow() {
  const std::time_t now = std::time(nullptr);
  // The program has one thread, so the shared result of localtime is safe here.
  const std::tm* local = std::localtime(&now);
  if (!local) return 0.0;
  return local->tm_hour * 3600.0 + local->tm_min * 60.0 + local->tm_sec;
}

DesktopPicture DesktopOf(const RecordOptions& options) {
  if (!options.desktop) return platform::headless::NeutralDesktop(options.size);
  return ReadDesktopPicture(*options.desktop);
}

std::filesystem::path FrameFile(const std::filesystem::path& folder, int step) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%04d.png", step);
  return folder / name;
}

std::string SizeText(std::uintmax_t bytes) {
  char text[32];
  if (bytes < (std::uintmax_t{1} << 20)) {
    std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024.0);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  }
  return text;
}

// Why `frames` frames of about `frameBytes` each would not fit the folder's free space; nothing
// when they would, or when the free space cannot be learnt (the writes then say).
std::optional<std::string> RoomProblem(const std::filesystem::path& folder,
                                       std::uintmax_t frameBytes, std::uintmax_t frames) {
  std::error_code error;
  const std::filesystem::space_info space = std::filesystem::space(folder, error);
  if (error || space.available == static_cast<std::uintmax_t>(-1)) return std::nullopt;
  if (frameBytes == 0 || frames <= space.available / frameBytes) return std::nullopt;
  return std::to_string(frames) + " frames of about " + SizeText(frameBytes) +
         " each would not fit: " + folder.string() + " has " + SizeText(space.available) + " free";
}

}  // namespace

int RecordRun(const RecordOptions& options) {
  const DesktopPicture desktop = DesktopOf(options);
  if (const auto* problem = std::get_if<std::string>(&desktop)) {
    return Refuse("the desktop picture " + options.desktop->string() + " " + *problem);
  }
  std::error_code error;
  std::filesystem::create_directories(options.folder, error);
  if (error) return Refuse("cannot make the folder " + options.folder.string());

  platform::headless::HeadlessPlatform os(options.size);
  os.SetDesktop(std::get<platform::PixelBuffer>(desktop));
  os.SetTimeOfDay(options.seed.value_or(SecondsSinceMidnightNow()));
  if (options.settingsFolder) os.SetFolders(*options.settingsFolder, *options.settingsFolder);

  forms::Runtime runtime(os);
  StartUp startUp(runtime);
  settings::LoadSettings(startUp.Settings, os);
  ApplySettingsOptions(options.settings, startUp.Settings);
  // A recording is silent and leaves the pointer alone; everything else is as /s runs it.
  startUp.Settings.BgmKind = settings::MusicKind::None;
  march::MarchScreen& display = startUp.Display();
  // Start-up ends the program when it fails (a march interval whose places overflow, say); a
  // recording says so instead of leaving an empty folder behind a success.
  bool started = true;
  runtime.Dispatch([&] {
    try {
      display.Load();
    } catch (const std::exception&) {
      started = false;
    }
  });
  const platform::headless::HeadlessWindow* window = os.WindowTitled("Form1");
  if (!started || !window) return Fail("the display never started");

  for (int step = 0; step <= options.steps; ++step) {
    if (step > 0) os.Advance(runtime, display.MarchTimer.Interval());
    const std::filesystem::path frame = FrameFile(options.folder, step);
    const std::optional<std::string> encoded = forms::EncodePng(window->Shown());
    if (!encoded) return Refuse("cannot write " + frame.string() + ": " + std::strerror(errno));
    // Frames like the first, a few thousand times over, may be more than the disk has: said
    // before the first is written, not after hours of filling it.
    if (step == 0) {
      if (const std::optional<std::string> problem =
              RoomProblem(options.folder, encoded->size(), options.steps + 1)) {
        return Refuse(*problem);
      }
    }
    // A frame that cannot be written whole (a full disk) ends the recording: it is not left
    // behind half written, and the frames before it stay. A link or anything but a file in a
    // frame's place (planted in a shared folder) is refused and left as it is.
    switch (platform::PlaceFile(frame, *encoded)) {
      case platform::PlaceResult::Placed:
        break;
      case platform::PlaceResult::NotAFile:
        return Refuse("will not write " + frame.string() +
                      ": something other than a file stands there (a link?)");
      case platform::PlaceResult::Failed:
        return Refuse("cannot write " + frame.string() + ": " + std::strerror(errno));
    }
  }
  return 0;
}

}  // namespace kel::app
