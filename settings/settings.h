// The six user settings, one record for the whole run.
#pragma once

#include <cstdint>
#include <string>

namespace kel::settings {

// What the display shows behind the march. The file keeps it as a 16-bit number, and a number
// written there by hand stays as it is read (the type holds every 16-bit number): the display
// takes any but Desktop for a colour.
enum class BackgroundKind : std::int16_t { Desktop = 0, Colour = 1 };

// Where the music comes from; any other number read from the file plays nothing.
enum class MusicKind : std::int16_t { None = 0, AudioCd = 1, MusicFile = 2 };

// The numbers the settings file keeps the kinds as, and back.
constexpr std::int16_t StoredNumber(BackgroundKind kind) {
  return static_cast<std::int16_t>(kind);
}
constexpr std::int16_t StoredNumber(MusicKind kind) {
  return static_cast<std::int16_t>(kind);
}
constexpr BackgroundKind BackgroundKindOf(std::int16_t stored) {
  return static_cast<BackgroundKind>(stored);
}
constexpr MusicKind MusicKindOf(std::int16_t stored) {
  return static_cast<MusicKind>(stored);
}

struct Settings {
  BackgroundKind BackKind = BackgroundKind::Desktop;
  std::int32_t BackColor = 0;      // red in the low byte, then green, then blue
  std::int16_t MarchInterval = 0;  // pixels between marchers; LoadSettings gives 75 when unset
  MusicKind BgmKind = MusicKind::None;
  std::int16_t BgmRepeat = 0;  // audio-CD track to repeat, 0 for the whole disc
  std::string BgmFile;         // full path of the music file, UTF-8

  friend bool operator==(const Settings&, const Settings&) = default;
};

}  // namespace kel::settings
