#include "platform/x11/audio/linux_media.h"

#include "platform/mci/interpreter.h"
#include "platform/x11/audio/sdl_media_devices.h"

namespace kel::platform {

std::unique_ptr<Multimedia> CreateLinuxMultimedia() {
  return std::make_unique<mci::MciInterpreter>(std::make_unique<x11::SdlMediaDevices>());
}

std::unique_ptr<Multimedia> CreateLinuxMultimediaWithCdImage(const std::filesystem::path& cue) {
  return std::make_unique<mci::MciInterpreter>(std::make_unique<x11::SdlMediaDevices>(cue));
}

}  // namespace kel::platform
