#include "platform/linux/audio/audio_module.h"

#include <exception>
#include <optional>
#include <type_traits>

#include "platform/linux/audio/sdl_media_devices.h"

extern "C" __attribute__((visibility("default"))) kel::platform::mci::MediaDevices*
kelvadrin_create_media_devices(const char* cdImage) {
  // Nothing may escape into the program that loaded us but an answer.
  try {
    std::optional<std::filesystem::path> image;
    if (cdImage != nullptr) image = cdImage;
    return new kel::platform::audio::SdlMediaDevices(std::move(image));
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The program checks the entry's type against the one it calls through.
static_assert(std::is_same_v<decltype(&kelvadrin_create_media_devices),
                             kel::platform::audio::CreateMediaDevices>);
