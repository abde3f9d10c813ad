// A picture of the whole desktop from the desktop portal (org.freedesktop.portal.Screenshot,
// asked not to show any dialog), for a session whose display server lets no client read the
// screen. Never waits past its time limit: a portal that is missing, slow or asks the user
// counts as no answer.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kel::platform::portal {

// How long a port waits for the portal's picture before the march starts: a portal may wait for
// the user, or never answer at all.
inline constexpr std::int64_t kScreenshotWaitMs = 220;

enum class PortalAnswer {
  Picture,   // `target` holds the desktop
  Refused,   // the portal said no, or sent something that is no picture
  NoAnswer,  // no portal, or none answered in time
};

// Fills `target` with the desktop, stretched to its size, within `timeoutMs` milliseconds of
// the call (the picture's decoding may add a little after an answer in time). The portal is
// reached on the session bus (DBUS_SESSION_BUS_ADDRESS). The file the portal wrote for us is
// removed once read. `target` is left as it was unless the answer is Picture.
PortalAnswer ScreenshotThroughPortal(PixelTarget target, std::int64_t timeoutMs);

}  // namespace kel::platform::portal
