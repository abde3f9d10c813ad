// The native port's entry into the seam, chosen at build time.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace kel::platform {

// nullptr when the port cannot start here (for example, no X display to talk to).
std::unique_ptr<Platform> CreateNativePlatform();

}  // namespace kel::platform
