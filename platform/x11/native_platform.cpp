/*
 * Builds the Linux platform objects. The build flag KELVADRIN_LINUX_AUDIO chooses between real and
 * silent media. The X11 platform gets an opened connection and a media object of its own.
 */
#include "platform/native.h"

#include "platform/x11/connection.h"
#include "platform/x11/x11_platform.h"

#if KELVADRIN_LINUX_AUDIO
#include "platform/x11/audio/linux_media.h"
#else
#include "platform/x11/silent_media.h"
#endif

namespace kel::platform {

std::unique_ptr<Multimedia> CreateNativeMultimedia() {
#if KELVADRIN_LINUX_AUDIO
  return CreateLinuxMultimedia();
#else
  return std::make_unique<x11::SilentMedia>();
#endif
}

std::unique_ptr<Platform> CreateNativePlatform() {
  std::shared_ptr<x11::Connection> connection = x11::Connection::Open();
  // When no X connection can be opened, the caller gets no platform back.
  if (!connection) return nullptr;
  return std::make_unique<x11::X11Platform>(std::move(connection), CreateNativeMultimedia());
}

}  // namespace kel::platform
