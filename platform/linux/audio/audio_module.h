// The audio module's one entry, as the program finds it. SDL2_mixer brings some fifty libraries
// with it; in a module of their own they load only when music is first asked for, not at every
// start of the screen saver.
#pragma once

#include "platform/mci/devices.h"

namespace kel::platform::audio {

// Beside the program, as its chooser helper is.
inline constexpr const char* kAudioModuleFile = "kelvadrin-audio.so";
inline constexpr const char* kCreateMediaDevicesEntry = "kelvadrin_create_media_devices";

// Devices that play a CD image's tracks when `cdImage` names its cue sheet, the default drive's
// when it is null. Null when they cannot be made. The caller owns them.
using CreateMediaDevices = mci::MediaDevices* (*)(const char* cdImage);

}  // namespace kel::platform::audio
