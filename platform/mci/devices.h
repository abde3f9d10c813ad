// What the command-string interpreter drives: a CD drive, a stream player for files opened
// as "MPEGVideo", a looping sound player and the audio output. Each port supplies real ones;
// the tests supply fakes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace kel::platform::mci {

// A CD holds 75 sectors of audio a second, 2352 bytes each (44.1 kHz, stereo, 16 bits).
inline constexpr std::int32_t kSectorsPerSecond = 75;
inline constexpr std::int32_t kBytesPerSector = 2352;

struct CdTrack {
  int number = 0;
  std::int32_t firstSector = 0;
  bool audio = true;
};

struct CdToc {
  std::vector<CdTrack> tracks;  // in disc order
  std::int32_t leadOut = 0;     // first sector after the last track
};

enum class CdMode { NotReady, Stopped, Playing, Paused };

class CdDrive {
 public:
  virtual ~CdDrive() = default;
  // The table of contents of the disc in the drive; nullopt when there is no disc.
  virtual std::optional<CdToc> ReadToc() = 0;
  // Plays the sectors [from, to) and returns at once; false when playback cannot start.
  virtual bool Play(std::int32_t from, std::int32_t to) = 0;
  virtual void Stop() = 0;
  virtual CdMode Mode() = 0;
  // The sector being played, or where playback stopped or ran out.
  virtual std::int32_t Position() = 0;
};

enum class StreamMode { Stopped, Playing, Paused };

// One decoded file, ready to play.
class StreamPlayer {
 public:
  virtual ~StreamPlayer() = default;
  // Plays from the given millisecond, or from where it stopped (the start once it has ended).
  virtual bool Play(std::optional<std::int64_t> fromMs) = 0;
  virtual void Stop() = 0;
  virtual StreamMode Mode() = 0;
};

class MediaDevices {
 public:
  virtual ~MediaDevices() = default;
  // Opens the audio output on first use; later calls report the same outcome.
  virtual bool AudioOutputAvailable() = 0;
  // The default CD drive; nullptr when the machine has none.
  virtual std::unique_ptr<CdDrive> OpenCdDrive() = 0;
  // nullptr when the file cannot be read as a stream.
  virtual std::unique_ptr<StreamPlayer> OpenStream(std::string_view path) = 0;
  // Loops the sound file until StopSound; false (and silence) when it cannot be played.
  virtual bool PlayLoopingSound(std::string_view path) = 0;
  virtual void StopSound() = 0;
};

}  // namespace kel::platform::mci
