// Positions on an audio CD as the "cdaudio" device reads and writes them: "msf" (minutes,
// seconds and frames from the start of the disc, which begins two seconds in) or "tmsf"
// (a track and the minutes, seconds and frames into it). Fields are separated by colons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/mci/devices.h"

namespace kel::platform::mci {

enum class CdTimeFormat { Msf, Tmsf };

// The track holding `sector`: the last track starting at or before it (the first one for a
// sector ahead of every track). nullptr for a disc without tracks.
const CdTrack* TrackAt(const CdToc& toc, std::int32_t sector);
const CdTrack* TrackNumbered(const CdToc& toc, std::int64_t number);

std::string FormatCdPosition(const CdToc& toc, std::int32_t sector, CdTimeFormat format);

// The sector named by `text`; nullopt when it cannot be read or lies outside the disc.
std::optional<std::int32_t> ParseCdPosition(const CdToc& toc, std::string_view text,
                                            CdTimeFormat format);

}  // namespace kel::platform::mci
