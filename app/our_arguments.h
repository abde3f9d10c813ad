// Arguments of our own, which no screen-saver host on Windows sends. They are recognised
// before the mode letter; everything else is the host's argument text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings_options.h"
#include "platform/platform.h"

namespace kel::app {

// No real screen is larger: 16384 pixels on a side and 128 megapixels in all. Recorded screens
// and desktop pictures are held to it.
inline constexpr int kMaxScreenSide = 16384;
inline constexpr std::int64_t kMaxScreenPixels = std::int64_t{128} << 20;

struct RecordOptions {
  std::filesystem::path folder;
  int steps = 50;
  platform::PixelSize size{1024, 768};
  std::optional<double> seed;
  std::optional<std::filesystem::path> desktop;
  // Where the settings are read from; the program's own folders unless a test says otherwise.
  std::optional<std::filesystem::path> settingsFolder;
  // Settings that stand in for the file's in this recording.
  SettingsOptions settings;
};

struct OurArguments {
  enum class Kind { None, Help, Version, Record, Module, Bad } kind = Kind::None;
  // Options that go with any run, taken off the front of the text: --backend NAME picks the
  // port, --verbose says on stderr which port was chosen and why, and the settings options
  // stand in for the settings file's (after -root or -window-id ID too).
  std::string backend;
  bool verbose = false;
  SettingsOptions settings;
  // The rest of the text, where the host's mode letter is read.
  std::string hostText;
  RecordOptions record;
  // Module mode: the host's window, or 0 for the root window.
  platform::NativeHandle moduleWindow = 0;
  std::string problem;  // why the arguments were refused
};

// Reads our arguments off the text; words are blank-separated, and a word in double quotes may
// hold blanks ("" inside the quotes is one quote). An unknown "--" word is refused.
OurArguments ParseOurArguments(std::string_view argumentText);

// One argument of a list written into the argument text so that it reads back as one word: in
// quotes when it holds a blank or a quote, else as it is.
std::string QuoteArgument(std::string_view argument);

extern const char kUsage[];

}  // namespace kel::app
