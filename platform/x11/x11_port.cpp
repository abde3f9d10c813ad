#include "platform/x11/x11_port.h"

#include "platform/x11/connection.h"
#include "platform/x11/x11_platform.h"

namespace kel::platform::x11 {

std::unique_ptr<Platform> OpenX11Platform(std::unique_ptr<Multimedia> media, std::string& whyNot) {
  std::shared_ptr<Connection> connection = Connection::Open();
  if (!connection) {
    whyNot = "no X display to talk to";
    return nullptr;
  }
  return std::make_unique<X11Platform>(std::move(connection), std::move(media));
}

}  // namespace kel::platform::x11
