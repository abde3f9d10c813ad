#include "platform/linux/audio/module_media_devices.h"

#include <dlfcn.h>

#include "platform/bounded_wait.h"
#include "platform/folders.h"
#include "platform/linux/audio/audio_module.h"

namespace kel::platform::audio {

namespace {

// How long the end of the program waits for the sound output to let go of its device.
constexpr std::chrono::milliseconds kCloseDeadline{400};

}  // namespace

ModuleMediaDevices::ModuleMediaDevices(std::optional<std::filesystem::path> cdImage)
    : cdImage_(std::move(cdImage)) {}

ModuleMediaDevices::~ModuleMediaDevices() {
  if (!devices_) return;
  // A sound server or driver can take seconds to let a device go. The program ends on time all
  // the same and leaves the device to the system, as it does with one that cannot be closed.
  std::shared_ptr<mci::MediaDevices> devices(devices_.release());
  FinishedWithin(kCloseDeadline, [devices = std::move(devices)]() mutable { devices.reset(); });
}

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
