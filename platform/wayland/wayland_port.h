// The Wayland port's one entry: the platform for the full-screen run on a compositor that offers
// the layer shell. The settings dialog and the preview stay with the X11 port (XWayland).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kel::platform {

struct WaylandOptions {
  // Whether a top-level window with this exact title exists; Wayland lets no client see
  // another's windows, so the program's entry answers from the X11 side, where the settings
  // dialog lives. Without it, no window exists.
  std::function<bool(std::string_view)> topLevelWindowExists;
  // The desktop's picture is asked of the compositor first, the desktop portal second; tests
  // turn the first off to reach the second.
  bool compositorCopies = true;
};

// Nothing, with the reason in `whyNot`, when WAYLAND_DISPLAY is not set, no compositor answers
// there, or it offers no layer shell (zwlr_layer_shell_v1).
std::unique_ptr<Platform> CreateWaylandPlatform(std::unique_ptr<Multimedia> media,
                                                WaylandOptions options, std::string& whyNot);

}  // namespace kel::platform
