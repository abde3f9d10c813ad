// A window's property as the server holds it, read in one request.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace kel::platform::x11 {

struct WindowProperty {
  Atom type = None;
  int format = 0;             // bits an item: 8, 16 or 32
  std::string bytes;          // the items of an 8- or 16-bit property, as they are stored
  std::vector<long> items32;  // the items of a 32-bit property; Xlib hands each over as a long
};

// At most `longLength` 32-bit units of the property, of `type` (AnyPropertyType for any).
// Nothing when the request fails or the window has no such property; a property of another type
// than asked for comes back with its type and no items.
std::optional<WindowProperty> ReadWindowProperty(Display* display, Window window, Atom name,
                                                 Atom type, long longLength);

}  // namespace kel::platform::x11
