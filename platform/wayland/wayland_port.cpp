/*
 * Builds the Wayland port's platform by handing media, options and the reason string straight to
 * WaylandPlatform::Create.
 */
#include "platform/wayland/wayland_port.h"

#include "platform/wayland/wayland_platform.h"

namespace kel::platform {

std::unique_ptr<Platform> CreateWaylandPlatform(std::unique_ptr<Multimedia> media,
                                                WaylandOptions options, std::string& whyNot) {
  // Null when the compositor connection cannot open, with the reason left in whyNot.
  return wayland::WaylandPlatform::Create(std::move(media), std::move(options), whyNot);
}

}  // namespace kel::platform
