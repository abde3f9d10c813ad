// The X11 port as a program opens it.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace kel::platform::x11 {

// The port on the display named by DISPLAY, its music played by `media`. Nothing, and why in
// `whyNot`, when there is no display to talk to.
std::unique_ptr<Platform> OpenX11Platform(std::unique_ptr<Multimedia> media, std::string& whyNot);

}  // namespace kel::platform::x11
