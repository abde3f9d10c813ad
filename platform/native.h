// The native port's entry into the seam, chosen at build time.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace kel::platform {

// nullptr when the port cannot start here (for example, no X display to talk to).
std::unique_ptr<Platform> CreateNativePlatform();

// The port's music devices, for another port of the same system to play with.
std::unique_ptr<Multimedia> CreateNativeMultimedia();

}  // namespace kel::platform
