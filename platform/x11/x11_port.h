// The X11 port as a program opens it.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace kel::platform::x11 {

// The port on the display named by DISPLAY, its music played by `media`; `why` names the display,
// or says why there is none to talk to.
std::unique_ptr<Platform> OpenX11Platform(std::unique_ptr<Multimedia> media, std::string& why);

}  // namespace kel::platform::x11
