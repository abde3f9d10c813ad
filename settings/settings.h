// The six user settings, one record for the whole run.
#pragma once

#include <cstdint>
#include <string>

namespace kel::settings {

struct Settings {
  std::int16_t BackKind = 0;       // 0: the frozen desktop; anything else: BackColor
  std::int32_t BackColor = 0;      // red in the low byte, then green, then blue
  std::int16_t MarchInterval = 0;  // pixels between marchers; LoadSettings gives 75 when unset
  std::int16_t BgmKind = 0;        // 0 none, 1 audio CD, 2 an MP3 or WAV file
  std::int16_t BgmRepeat = 0;      // audio-CD track to repeat, 0 for the whole disc
  std::string BgmFile;             // full path of the music file, UTF-8

  friend bool operator==(const Settings&, const Settings&) = default;
};

}  // namespace kel::settings
