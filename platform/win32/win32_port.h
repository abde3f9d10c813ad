// The Windows port as the program opens it.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace kel::platform::win32 {

// Windows always has a desktop to draw on; `whyNot` is never needed.
std::unique_ptr<Platform> OpenWin32Platform(std::string& whyNot);

}  // namespace kel::platform::win32
