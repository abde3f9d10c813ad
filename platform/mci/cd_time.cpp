/*
 * Converts between sector numbers and the msf and tmsf text that the cdaudio device speaks.
 * Formatting splits a sector count into two-digit minutes, seconds and frames. Parsing reads up to
 * three or four colon-separated unsigned fields, maps them back to a sector, and rejects positions
 * off the disc.
 */
#include "platform/mci/cd_time.h"

#include <cstdio>
#include <vector>

#include "platform/mci/command_words.h"

namespace kel::platform::mci {
namespace {

// The first sector of a disc lies two seconds after its time zero.
constexpr std::int32_t kLeadInSectors = 2 * kSectorsPerSecond;

std::string TwoDigits(std::int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
  return text;
}

std::string MinutesSecondsFrames(std::int64_t sectors) {
  return TwoDigits(sectors / (60 * kSectorsPerSecond)) + ":" +
         TwoDigits(sectors / kSectorsPerSecond % 60) + ":" + TwoDigits(sectors % kSectorsPerSecond);
}

std::optional<std::vector<std::int64_t>> ReadFields(std::string_view text, std::size_t most) {
  std::vector<std::int64_t> fields;
  while (true) {
    const std::size_t colon = text.find(':');
    const auto field = ReadUnsigned(text.substr(0, colon));
    if (!field) return std::nullopt;
    fields.push_back(*field);
    // Checked after each push, so text with more fields than `most` fails; an empty field, as in
    // "1::2", already fails in ReadUnsigned.
    if (fields.size() > most) return std::nullopt;
    if (colon == std::string_view::npos) return fields;
    text.remove_prefix(colon + 1);
  }
}

// Minutes, seconds and frames from `fields[first]` on; missing ones count as 0.
std::optional<std::int64_t> SectorsOf(const std::vector<std::int64_t>& fields, std::size_t first) {
  std::int64_t parts[3] = {0, 0, 0};
  // Given fields fill from the left: in msf, "3" is three minutes and "3:10" is three minutes ten
  // seconds. Minutes have no upper limit.
  for (std::size_t i = first; i < fields.size(); ++i) parts[i - first] = fields[i];
  if (parts[1] >= 60 || parts[2] >= kSectorsPerSecond) return std::nullopt;
  return (parts[0] * 60 + parts[1]) * kSectorsPerSecond + parts[2];
}

}  // namespace

const CdTrack* TrackAt(const CdToc& toc, std::int32_t sector) {
  const CdTrack* found = toc.tracks.empty() ? nullptr : &toc.tracks.front();
  for (const CdTrack& track : toc.tracks) {
    if (track.firstSector <= sector) found = &track;
  }
  return found;
}

const CdTrack* TrackNumbered(const CdToc& toc, std::int64_t number) {
  for (const CdTrack& track : toc.tracks) {
    if (track.number == number) return &track;
  }
  return nullptr;
}

std::string FormatCdPosition(const CdToc& toc, std::int32_t sector, CdTimeFormat format) {
  // Msf counts from time zero, so sector 0 reads 00:02:00. Sector 4500 is 4650 sectors from zero:
  // 4650 / 4500 = 1 minute, 4650 / 75 % 60 = 2 seconds, 4650 % 75 = 0 frames, giving 01:02:00.
  if (format == CdTimeFormat::Msf) return MinutesSecondsFrames(sector + kLeadInSectors);
  const CdTrack* track = TrackAt(toc, sector);
  if (track == nullptr) return MinutesSecondsFrames(0);
  // A sector ahead of its track, which happens only with the first track, reads as 00:00:00 into
  // it instead of going negative.
  const std::int32_t into = sector > track->firstSector ? sector - track->firstSector : 0;
  return TwoDigits(track->number) + ":" + MinutesSecondsFrames(into);
}

std::optional<std::int32_t> ParseCdPosition(const CdToc& toc, std::string_view text,
                                            CdTimeFormat format) {
  const bool tmsf = format == CdTimeFormat::Tmsf;
  const auto fields = ReadFields(text, tmsf ? 4 : 3);
  if (!fields) return std::nullopt;
  std::int64_t sector = 0;
  if (tmsf) {
    const CdTrack* track = TrackNumbered(toc, (*fields)[0]);
    const auto into = SectorsOf(*fields, 1);
    if (track == nullptr || !into) return std::nullopt;
    sector = track->firstSector + *into;
  } else {
    const auto time = SectorsOf(*fields, 0);
    if (!time) return std::nullopt;
    // An msf time under two seconds gives a negative sector, which the range check below rejects.
    sector = *time - kLeadInSectors;
  }
  // The lead-out itself is allowed, so a "to" position may name the end of the disc.
  if (toc.tracks.empty() || sector < toc.tracks.front().firstSector || sector > toc.leadOut) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(sector);
}

}  // namespace kel::platform::mci
