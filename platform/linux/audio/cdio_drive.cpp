#include "platform/linux/audio/cdio_drive.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstring>

#include "platform/bounded_wait.h"

namespace kel::platform::audio {
namespace {

constexpr std::size_t kSamplesPerSector = mci::kBytesPerSector / sizeof(std::int16_t);
// How long a stop waits for the reader to let go of the drive.
constexpr std::chrono::milliseconds kStopDeadline{400};
// About two seconds of audio between the reader and the output.
constexpr std::size_t kRingSectors = 2 * mci::kSectorsPerSecond;

std::optional<mci::CdToc> ReadTableOfContents(CdIo_t* cdio) {
  const track_t first = cdio_get_first_track_num(cdio);
  const track_t count = cdio_get_num_tracks(cdio);
  if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
    return std::nullopt;
  }
  mci::CdToc toc;
  for (track_t i = 0; i < count; ++i) {
    const auto track = static_cast<track_t>(first + i);
    const lsn_t start = cdio_get_track_lsn(cdio, track);
    if (start == CDIO_INVALID_LSN) return std::nullopt;
    toc.tracks.push_back({track, start, cdio_get_track_format(cdio, track) == TRACK_FORMAT_AUDIO});
  }
  toc.leadOut = cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK);
  if (toc.leadOut == CDIO_INVALID_LSN) return std::nullopt;
  return toc;
}

// Samples come off the disc little-endian; paranoia already hands them over in host order.
void ToHostOrder(std::span<std::int16_t> samples) {
  if constexpr (std::endian::native == std::endian::big) {
    for (std::int16_t& s : samples) {
      const auto u = static_cast<std::uint16_t>(s);
      s = static_cast<std::int16_t>(static_cast<std::uint16_t>((u << 8) | (u >> 8)));
    }
  }
}

// Reads [from, to) into the ring: through paranoia where the drive allows it (it corrects
// jitter and retries scratches), else sector by sector as the drive gives them.
void ReadSectors(std::stop_token stop, std::shared_ptr<CdIo_t> held, std::int32_t from,
                 std::int32_t to, std::shared_ptr<CdSampleRing> ring) {
  CdIo_t* cdio = held.get();
  cdrom_drive_t* drive = cdio_cddap_identify_cdio(cdio, CDDA_MESSAGE_FORGETIT, nullptr);
  cdrom_paranoia_t* paranoia = nullptr;
  if (drive != nullptr && cdio_cddap_open(drive) == 0) {
    paranoia = cdio_paranoia_init(drive);
  }
  if (paranoia != nullptr) {
    cdio_paranoia_modeset(paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    cdio_paranoia_seek(paranoia, from, SEEK_SET);
  }
  std::array<std::int16_t, kSamplesPerSector> sector{};
  for (std::int32_t lsn = from; lsn < to && !stop.stop_requested(); ++lsn) {
    if (paranoia != nullptr) {
      const std::int16_t* read = cdio_paranoia_read_limited(paranoia, nullptr, 3);
      if (read == nullptr) break;
      std::memcpy(sector.data(), read, mci::kBytesPerSector);
    } else {
      if (cdio_read_audio_sectors(cdio, sector.data(), lsn, 1) != DRIVER_OP_SUCCESS) break;
      ToHostOrder(sector);
    }
    if (!ring->Push(sector)) break;
  }
  if (paranoia != nullptr) cdio_paranoia_free(paranoia);
  if (drive != nullptr) cdio_cddap_close_no_free_cdio(drive);
  ring->FinishInput();
}

// The library would print its complaints (no drive, no disc) on the terminal.
void SilenceLibraryLog() {
  cdio_log_set_handler([](cdio_log_level_t, const char*) {});
}

}  // namespace

std::unique_ptr<CdioDrive> CdioDrive::OpenDefault(SdlAudio& audio) {
  SilenceLibraryLog();
  CdIo_t* cdio = cdio_open(nullptr, DRIVER_DEVICE);
  if (cdio == nullptr) return nullptr;
  return std::unique_ptr<CdioDrive>(new CdioDrive(audio, cdio));
}

std::unique_ptr<CdioDrive> CdioDrive::OpenImage(SdlAudio& audio, const std::filesystem::path& cue) {
  SilenceLibraryLog();
  CdIo_t* cdio = cdio_open_cue(cue.c_str());
  if (cdio == nullptr) return nullptr;
  return std::unique_ptr<CdioDrive>(new CdioDrive(audio, cdio));
}

CdioDrive::CdioDrive(SdlAudio& audio, CdIo_t* cdio)
    : audio_(audio), cdio_(cdio, &cdio_destroy), toc_(ReadTableOfContents(cdio)) {
  if (toc_) stoppedAt_ = toc_->tracks.front().firstSector;
}

CdioDrive::~CdioDrive() {
  Stop();
}

bool CdioDrive::Play(std::int32_t from, std::int32_t to) {
  Stop();
  if (lastReaderEnded_ && !lastReaderEnded_->load()) return false;
  if (!toc_ || !audio_.Open()) return false;
  auto playback = std::make_unique<Playback>();
  playback->from = from;
  playback->to = to;
  playback->ring = std::make_shared<CdSampleRing>(kRingSectors * kSamplesPerSector);
  playback->reader = std::jthread(ReadSectors, cdio_, from, to, playback->ring);
  audio_.SetExtraSource(playback->ring);
  playback_ = std::move(playback);
  return true;
}

void CdioDrive::Stop() {
  if (!playback_) return;
  stoppedAt_ = Position();
  audio_.SetExtraSource(nullptr);
  playback_->reader.request_stop();
  playback_->ring->Cancel();
  // The reader ends after its current read, which a bad disc can hold for minutes: the stop
  // waits for it a bounded time, as the music's close waits for the sound output.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<Playback> playback(std::move(playback_));
  if (!FinishedWithin(kStopDeadline, [playback = std::move(playback), ended]() mutable {
        playback.reset();  // joins the reader
        ended->store(true);
      })) {
    lastReaderEnded_ = std::move(ended);
  }
}

mci::CdMode CdioDrive::Mode() {
  if (!toc_) return mci::CdMode::NotReady;
  if (playback_ && !playback_->ring->Drained()) return mci::CdMode::Playing;
  return mci::CdMode::Stopped;
}

std::int32_t CdioDrive::Position() {
  if (!playback_) return stoppedAt_;
  // What has been heard, not what has been read: the poll must see the track the user hears.
  const std::int64_t sectors =
      playback_->ring->Played() / static_cast<std::int64_t>(kSamplesPerSector);
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(playback_->from + sectors, playback_->to));
}

}  // namespace kel::platform::audio
