#include "platform/x11/window_at_point.h"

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

}  // namespace kel::platform::x11
