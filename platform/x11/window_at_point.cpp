#include "platform/x11/window_at_point.h"

#include "platform/x11/error_trap.h"
#include "platform/x11/window_titles.h"

namespace kel::platform::x11 {

Window FrameAt(const Connection& connection, PixelPoint screenPoint) {
  Display* display = connection.display();
  // The server walks the root's children from the top of the stack and honours their
  // shapes: the child it names is the one a click at that point would reach.
  int x = 0;
  int y = 0;
  Window frame = None;
  if (!XTranslateCoordinates(display, connection.root(), connection.root(), screenPoint.x,
                             screenPoint.y, &x, &y, &frame)) {
    return None;
  }
  return frame;
}

TopLevelHit ClientIn(const Connection& connection, Window frame) {
  // Windows may vanish while we look; an error then only means "nothing there".
  ErrorTrap trap(connection.display());
  const std::optional<Window> client = ClientBelow(connection, frame);
  if (trap.Failed()) return {};
  return {frame, client.value_or(frame)};
}

}  // namespace kel::platform::x11
