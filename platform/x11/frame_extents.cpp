/*
 * Grows a window's client rectangle by the frame widths the window manager publishes in
 * _NET_FRAME_EXTENTS. The origin moves out to the frame's corner only once the window sits in a
 * frame. Without a well-formed property of four numbers, the rectangle comes back unchanged.
 */
#include "platform/x11/frame_extents.h"

#include <X11/Xatom.h>

#include <optional>
#include <vector>

#include "platform/x11/error_trap.h"
#include "platform/x11/window_property.h"

namespace kel::platform::x11 {

namespace {

// Still a bare child of the root: the window manager has not put it in its frame yet.
bool NotYetFramed(const Connection& connection, Window window) {
  Display* display = connection.display();
  XWindowAttributes attributes{};
  // Only an unmapped window can still be unframed; a mapped one, or one whose attributes cannot be
  // read, counts as framed.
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
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  const std::optional<WindowProperty> property =
      ReadWindowProperty(display, window, extents, XA_CARDINAL, 4);
  if (!property || property->type != XA_CARDINAL || property->format != 32 ||
      property->items32.size() != 4) {
    return own;
  }
  const std::vector<long>& sides = property->items32;  // left, right, top, bottom
  // With extents 2,2,20,2 and an own rectangle of 100,100,300x200, a framed window gives
  // 98,80,304x224. An unframed one keeps its corner but still grows to 304x224.
  const bool outside = !NotYetFramed(connection, window);
  return {own.x - (outside ? static_cast<int>(sides[0]) : 0),
          own.y - (outside ? static_cast<int>(sides[2]) : 0),
          own.width + static_cast<int>(sides[0] + sides[1]),
          own.height + static_cast<int>(sides[2] + sides[3])};
}

}  // namespace kel::platform::x11
