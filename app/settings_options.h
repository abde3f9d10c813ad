// Settings given on the command line, as XScreenSaver's settings pane passes them: each stands in
// for its key of the settings file for that one run, and nothing is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace kel::app {

struct SettingsOptions {
  std::optional<settings::BackgroundKind> backKind;  // --background desktop | colour
  std::optional<std::int32_t> backColor;             // --colour RRGGBB
  std::optional<std::int16_t> marchInterval;         // --spacing 50..150
  std::optional<settings::MusicKind> bgmKind;        // --music none | cd | file
  std::optional<std::int16_t> bgmRepeat;             // --track 0..99
  std::optional<std::string> bgmFile;                // --music-file FILE

  bool Any() const {
    return backKind || backColor || marchInterval || bgmKind || bgmRepeat || bgmFile;
  }
};

bool IsSettingsOption(std::string_view name);

// Reads the option's value into the record; empty when it was taken, else what the option needs.
std::string ReadSettingsOption(std::string_view name, std::string_view value,
                               SettingsOptions& options);

// Over the settings loaded from the file. A music file is kept only when it can be opened, as
// the file's own is.
void ApplySettingsOptions(const SettingsOptions& options, settings::Settings& settings);

}  // namespace kel::app
