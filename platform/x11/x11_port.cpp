/*
 * Opens the X connection and hands it, with the media player, to a new X11Platform; `why` names
 * the display or says why no connection was opened.
 */
#include "platform/x11/x11_port.h"

#include "platform/x11/connection.h"
#include "platform/x11/x11_platform.h"

namespace kel::platform::x11 {

std::unique_ptr<Platform> OpenX11Platform(std::unique_ptr<Multimedia> media, std::string& why) {
  std::shared_ptr<Connection> connection = Connection::Open();
  if (!connection) {
    why = "no X display to talk to";
    return nullptr;
  }
  // `why` is filled on success as well, with the name of the display just opened.
  why = std::string("the X display ") + DisplayString(connection->display());
  return std::make_unique<X11Platform>(std::move(connection), std::move(media));
}

}  // namespace kel::platform::x11
