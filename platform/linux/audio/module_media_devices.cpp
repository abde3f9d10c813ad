#include "platform/linux/audio/module_media_devices.h"

#include <dlfcn.h>

#include "platform/folders.h"
#include "platform/linux/audio/audio_module.h"

namespace kel::platform::audio {

ModuleMediaDevices::ModuleMediaDevices(std::optional<std::filesystem::path> cdImage)
    : cdImage_(std::move(cdImage)) {}

mci::MediaDevices* ModuleMediaDevices::Loaded() {
  if (tried_) return devices_.get();
  tried_ = true;
  // Our own folder only, never a search path: what runs in the screen saver is what was
  // installed with it. The module stays loaded until the program ends, as its threads may.
  const std::filesystem::path module = DefaultProgramFolder() / kAudioModuleFile;
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  const auto create = reinterpret_cast<CreateMediaDevices>(dlsym(handle, kCreateMediaDevicesEntry));
  if (create == nullptr) return nullptr;
  devices_.reset(create(cdImage_ ? cdImage_->c_str() : nullptr));
  return devices_.get();
}

bool ModuleMediaDevices::AudioOutputAvailable() {
  mci::MediaDevices* devices = Loaded();
  return devices != nullptr && devices->AudioOutputAvailable();
}

std::unique_ptr<mci::CdDrive> ModuleMediaDevices::OpenCdDrive() {
  mci::MediaDevices* devices = Loaded();
  return devices != nullptr ? devices->OpenCdDrive() : nullptr;
}

std::unique_ptr<mci::StreamPlayer> ModuleMediaDevices::OpenStream(std::string_view path) {
  mci::MediaDevices* devices = Loaded();
  return devices != nullptr ? devices->OpenStream(path) : nullptr;
}

bool ModuleMediaDevices::PlayLoopingSound(std::string_view path) {
  mci::MediaDevices* devices = Loaded();
  return devices != nullptr && devices->PlayLoopingSound(path);
}

void ModuleMediaDevices::StopSound() {
  // Nothing can sound before the module is loaded: stopping it is no reason to load it.
  if (devices_) devices_->StopSound();
}

}  // namespace kel::platform::audio
