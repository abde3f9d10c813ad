/*
 * Both functions build the command-string interpreter over devices loaded from the audio module;
 * they differ only in whether the CD device gets a cue sheet.
 */
#include "platform/linux/audio/linux_media.h"

#include "platform/linux/audio/module_media_devices.h"
#include "platform/mci/interpreter.h"

namespace kel::platform {

std::unique_ptr<Multimedia> CreateLinuxMultimedia() {
  return std::make_unique<mci::MciInterpreter>(std::make_unique<audio::ModuleMediaDevices>());
}

std::unique_ptr<Multimedia> CreateLinuxMultimediaWithCdImage(const std::filesystem::path& cue) {
  return std::make_unique<mci::MciInterpreter>(std::make_unique<audio::ModuleMediaDevices>(cue));
}

}  // namespace kel::platform
