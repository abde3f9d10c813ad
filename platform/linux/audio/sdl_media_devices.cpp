/*
 * Hands out the CD drive and file streams, and plays the looping sound, all over one SdlAudio
 * output. The drive and the streams get audio_ by reference. The looping sound lives in
 * loopingSound_ and shares the mixer's single music slot with the streams through
 * audio_.musicOwner, so whichever starts last owns the slot.
 */
#include "platform/linux/audio/sdl_media_devices.h"

#include <SDL_mixer.h>

#include <string>

#include "platform/linux/audio/cdio_drive.h"
#include "platform/linux/audio/music_file.h"
#include "platform/linux/audio/sdl_stream_player.h"

namespace kel::platform::audio {
namespace {

constexpr int kForever = -1;

}  // namespace

SdlMediaDevices::SdlMediaDevices(std::optional<std::filesystem::path> cdImage)
    : cdImage_(std::move(cdImage)) {}

SdlMediaDevices::~SdlMediaDevices() {
  StopSound();
}

std::unique_ptr<mci::CdDrive> SdlMediaDevices::OpenCdDrive() {
  if (cdImage_) return CdioDrive::OpenImage(audio_, *cdImage_);
  return CdioDrive::OpenDefault(audio_);
}

std::unique_ptr<mci::StreamPlayer> SdlMediaDevices::OpenStream(std::string_view path) {
  if (!audio_.Open()) return nullptr;
  return SdlStreamPlayer::Load(audio_, path);
}

bool SdlMediaDevices::PlayLoopingSound(std::string_view path) {
  StopSound();
  if (!audio_.Open()) return false;
  // Streamed from the file as it plays, whatever its size, and looped by the mixer sample to
  // sample, without a gap.
  loopingSound_ = LoadMusicFile(path);
  if (loopingSound_ == nullptr) return false;
  // kForever asks the mixer to loop without end; on failure StopSound frees the music just loaded
  // and leaves loopingSound_ null.
  if (Mix_PlayMusic(loopingSound_, kForever) != 0) {
    StopSound();
    return false;
  }
  audio_.musicOwner = this;
  return true;
}

void SdlMediaDevices::StopSound() {
  if (loopingSound_ == nullptr) return;
  // Halt only while the slot is still ours: if a stream has taken it since, halting here would
  // silence that stream.
  if (audio_.musicOwner == this) {
    Mix_HaltMusic();
    audio_.musicOwner = nullptr;
  }
  Mix_FreeMusic(loopingSound_);
  loopingSound_ = nullptr;
}

}  // namespace kel::platform::audio
