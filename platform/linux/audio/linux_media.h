// The multimedia of the Linux ports: our command-string interpreter over SDL2, SDL2_mixer and
// libcdio, in the audio module. Nothing is loaded or opened until music is asked for.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/platform.h"

namespace kel::platform {

// The audio CD comes from the default drive.
std::unique_ptr<Multimedia> CreateLinuxMultimedia();

// For tests: the CD device plays the BIN/CUE image named by its cue sheet.
std::unique_ptr<Multimedia> CreateLinuxMultimediaWithCdImage(const std::filesystem::path& cue);

}  // namespace kel::platform
