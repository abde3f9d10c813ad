#include "platform/x11/frame_extents.h"

#include <X11/Xatom.h>

#include "platform/x11/error_trap.h"

namespace kel::platform::x11 {

PixelRect WithFrame(const Connection& connection, Window window, PixelRect own) {
  Display* display = connection.display();
  ErrorTrap trap(display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  if (XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                         &remaining, &data) != Success) {
    return own;
  }
  PixelRect framed = own;
  if (type == XA_CARDINAL && format == 32 && count == 4 && data != nullptr) {
    const auto* sides = reinterpret_cast<const long*>(data);  // left, right, top, bottom
    framed = {own.x - static_cast<int>(sides[0]), own.y - static_cast<int>(sides[2]),
              own.width + static_cast<int>(sides[0] + sides[1]),
              own.height + static_cast<int>(sides[2] + sides[3])};
  }
  if (data != nullptr) XFree(data);
  return framed;
}

}  // namespace kel::platform::x11
