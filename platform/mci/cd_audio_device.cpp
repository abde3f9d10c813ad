/*
 * Carries out the words sent to the open "cdaudio" device, against its drive and the table of
 * contents read at opening. Run picks the verb. Status and Play turn positions to and from text
 * with the cd_time helpers, in the time format that Set changes and that starts as msf. Play
 * clamps each range at the next data track, so the drive is asked only for audio sectors.
 */
#include "platform/mci/cd_audio_device.h"

#include <optional>

#include "platform/mci/command_words.h"

namespace kel::platform::mci {
namespace {

const char* ModeText(CdMode mode) {
  switch (mode) {
    case CdMode::NotReady:
      return "not ready";
    case CdMode::Playing:
      return "playing";
    case CdMode::Paused:
      return "paused";
    case CdMode::Stopped:
      break;
  }
  return "stopped";
}

}  // namespace

CdAudioDevice::CdAudioDevice(std::unique_ptr<CdDrive> drive, CdToc toc)
    : drive_(std::move(drive)), toc_(std::move(toc)) {}

CdAudioDevice::~CdAudioDevice() {
  // Stops the drive whatever its state, so closing the device silences the disc.
  drive_->Stop();
}

CommandResult CdAudioDevice::Run(const std::vector<std::string>& words) {
  const std::string verb = LowerAscii(words[0]);
  if (verb == "set") return Set(words);
  if (verb == "status") return Status(words);
  if (verb == "play") return Play(words);
  // Only a bare "stop cdaudio" is accepted; extra words fall through to unknown command.
  if (verb == "stop" && words.size() == 2) {
    drive_->Stop();
    return {};
  }
  return {kUnknownCommand, {}};
}

CommandResult CdAudioDevice::Set(const std::vector<std::string>& words) {
  if (WordsAre(words, 2, {"time", "format", "tmsf"})) {
    format_ = CdTimeFormat::Tmsf;
  } else if (WordsAre(words, 2, {"time", "format", "msf"})) {
    format_ = CdTimeFormat::Msf;
  } else {
    return {kBadParameter, {}};
  }
  return {};
}

bool CdAudioDevice::DiscReady() {
  return drive_->Mode() != CdMode::NotReady;
}

CommandResult CdAudioDevice::Status(const std::vector<std::string>& words) {
  if (WordsAre(words, 2, {"mode"})) return {kMciOk, ModeText(drive_->Mode())};
  if (WordsAre(words, 2, {"current", "track"})) {
    if (!DiscReady()) return {kNotReady, {}};
    // TrackAt cannot return null here, because the interpreter opens the device only with a
    // non-empty table of contents.
    return {kMciOk, std::to_string(TrackAt(toc_, drive_->Position())->number)};
  }
  if (WordsAre(words, 2, {"number", "of", "tracks"})) {
    if (!DiscReady()) return {kNotReady, {}};
    return {kMciOk, std::to_string(toc_.tracks.size())};
  }
  if (words.size() == 5 && WordIs(words[2], "position") && WordIs(words[3], "track")) {
    if (!DiscReady()) return {kNotReady, {}};
    const auto number = ReadUnsigned(words[4]);
    if (!number) return {kBadParameter, {}};
    const CdTrack* track = TrackNumbered(toc_, *number);
    if (track == nullptr) return {kOutOfRange, {}};
    return {kMciOk, FormatCdPosition(toc_, track->firstSector, format_)};
  }
  return {kBadParameter, {}};
}

CommandResult CdAudioDevice::Play(const std::vector<std::string>& words) {
  if (!DiscReady()) return {kNotReady, {}};
  std::optional<std::int32_t> from;
  std::optional<std::int32_t> to;
  // Flags come in pairs from words[2], in either order, each at most once. In tmsf, "play cdaudio
  // from 2 to 3" sets from to track 2's first sector and to to track 3's first sector.
  for (std::size_t i = 2; i < words.size(); i += 2) {
    const std::string flag = LowerAscii(words[i]);
    std::optional<std::int32_t>& target = flag == "from" ? from : to;
    if ((flag != "from" && flag != "to") || target || i + 1 >= words.size()) {
      return {kBadParameter, {}};
    }
    target = ParseCdPosition(toc_, words[i + 1], format_);
    if (!target) return {kOutOfRange, {}};
  }
  if (!from) {
    // Without a start the disc goes on from where it is; once played out, from its first track.
    from = drive_->Position();
    // The position may sit in a data track, or at the end of its audio run once play has ended;
    // either case restarts from the first audio track.
    if (!TrackAt(toc_, *from)->audio || *from >= EndOfAudioFrom(*from)) {
      from = FirstAudioSector();
    }
  }
  if (!TrackAt(toc_, *from)->audio) return {kOutOfRange, {}};
  const std::int32_t end = EndOfAudioFrom(*from);
  // A missing to, or one past the next data track, is cut to that boundary; the drive then plays
  // [from, to).
  if (!to || *to > end) to = end;
  if (*to < *from) return {kOutOfRange, {}};
  if (!drive_->Play(*from, *to)) return {kPlaybackFailed, {}};
  return {};
}

std::int32_t CdAudioDevice::EndOfAudioFrom(std::int32_t from) const {
  for (const CdTrack& track : toc_.tracks) {
    if (track.firstSector > from && !track.audio) return track.firstSector;
  }
  return toc_.leadOut;
}

std::int32_t CdAudioDevice::FirstAudioSector() const {
  for (const CdTrack& track : toc_.tracks) {
    if (track.audio) return track.firstSector;
  }
  return toc_.leadOut;
}

}  // namespace kel::platform::mci
