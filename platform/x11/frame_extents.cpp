#include "platform/x11/frame_extents.h"

#include <X11/Xatom.h>

#include "platform/x11/error_trap.h"

namespace kel::platform::x11 {

namespace {

// Still a bare child of the root: the window manager has not put it in its frame yet.
bool NotYetFramed(const Connection& connection, Window window) {
  Display* display = connection.display();
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsUnmapped) {
    return false;
  }
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
  if (children != nullptr) XFree(children);
  return parent == connection.root();
}

}  // namespace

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
    const bool outside = !NotYetFramed(connection, window);
    framed = {own.x - (outside ? static_cast<int>(sides[0]) : 0),
              own.y - (outside ? static_cast<int>(sides[2]) : 0),
              own.width + static_cast<int>(sides[0] + sides[1]),
              own.height + static_cast<int>(sides[2] + sides[3])};
  }
  if (data != nullptr) XFree(data);
  return framed;
}

}  // namespace kel::platform::x11
