#include "platform/native.h"

#include "platform/x11/connection.h"
#include "platform/x11/x11_platform.h"

#if KELVADRIN_LINUX_AUDIO
#include "platform/x11/audio/linux_media.h"
#else
#include "platform/x11/silent_media.h"
#endif

namespace kel::platform {

std::unique_ptr<Platform> CreateNativePlatform() {
  std::shared_ptr<x11::Connection> connection = x11::Connection::Open();
  if (!connection) return nullptr;
#if KELVADRIN_LINUX_AUDIO
  std::unique_ptr<Multimedia> media = CreateLinuxMultimedia();
#else
  std::unique_ptr<Multimedia> media = std::make_unique<x11::SilentMedia>();
#endif
  return std::make_unique<x11::X11Platform>(std::move(connection), std::move(media));
}

}  // namespace kel::platform
