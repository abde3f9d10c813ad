/*
 * Wraps a single XGetWindowProperty call, copies the items into owned storage and frees Xlib's
 * buffer.
 */
#include "platform/x11/window_property.h"

namespace kel::platform::x11 {

std::optional<WindowProperty> ReadWindowProperty(Display* display, Window window, Atom name,
                                                 Atom type, long longLength) {
  WindowProperty property;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  // Reads from offset 0 without deleting; anything past longLength is left unread, since
  // `remaining` is not used.
  if (XGetWindowProperty(display, window, name, 0, longLength, False, type, &property.type,
                         &property.format, &count, &remaining, &data) != Success) {
    return std::nullopt;
  }
  std::optional<WindowProperty> out;
  // A type of None marks an absent property.
  if (property.type != None && data != nullptr) {
    if (property.format == 32) {
      // For format 32, Xlib stores each item as a long even where long is 64 bits, so longs are
      // copied.
      const auto* items = reinterpret_cast<const long*>(data);
      property.items32.assign(items, items + count);
    } else {
      property.bytes.assign(reinterpret_cast<const char*>(data), count * (property.format / 8));
    }
    out = std::move(property);
  }
  if (data != nullptr) XFree(data);
  return out;
}

}  // namespace kel::platform::x11
