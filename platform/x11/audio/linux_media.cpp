/*
 * Builds the Linux multimedia as an MCI command interpreter over module media devices; the second
 * form hands those devices the cue path.
 */
#include "platform/x11/audio/linux_media.h"

#include "platform/mci/interpreter.h"
#include "platform/x11/audio/module_media_devices.h"

namespace kel::platform {

std::unique_ptr<Multimedia> CreateLinuxMultimedia() {
  return std::make_unique<mci::MciInterpreter>(std::make_unique<x11::ModuleMediaDevices>());
}

std::unique_ptr<Multimedia> CreateLinuxMultimediaWithCdImage(const std::filesystem::path& cue) {
  return std::make_unique<mci::MciInterpreter>(std::make_unique<x11::ModuleMediaDevices>(cue));
}

}  // namespace kel::platform
