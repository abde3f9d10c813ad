/*
 * Watches raw key and button events from every master device and turns those of other master pairs
 * into core events. Watch requires XInput 2.1 or later, records the client pointer and the
 * keyboard paired with it, and selects raw events on the root. CoreEventOf then checks each
 * generic event against those two ids. Raw lets a caller recognise these events even when
 * CoreEventOf returns nothing.
 */
#include "platform/x11/other_devices.h"

#include <X11/extensions/XInput2.h>

#include "platform/x11/error_trap.h"

namespace kel::platform::x11 {

std::optional<OtherDevices> OtherDevices::Watch(Display* display, Window root) {
  int opcode = 0;
  int event = 0;
  int error = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return std::nullopt;
  // 2.2: raw events come while a grab of ours holds the devices too.
  int major = 2;
  // XIQueryVersion sends the wanted version and overwrites major and minor with the server's
  // answer; anything older than 2.1 is refused.
  int minor = 2;
  if (XIQueryVersion(display, &major, &minor) != Success || (major == 2 && minor < 1)) {
    return std::nullopt;
  }
  int pointer = 0;
  if (!XIGetClientPointer(display, None, &pointer)) return std::nullopt;
  int count = 0;
  XIDeviceInfo* info = XIQueryDevice(display, pointer, &count);
  if (info == nullptr) return std::nullopt;
  // A master pointer's device info names its paired master keyboard in attachment. With an empty
  // reply, the keyboard id stays 0.
  const int keyboard = count > 0 ? info[0].attachment : 0;
  XIFreeDeviceInfo(info);
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawButtonPress);
  XISetMask(bits, XI_RawButtonRelease);
  XIEventMask mask{XIAllMasterDevices, sizeof(bits), bits};
  ErrorTrap trap(display);
  XISelectEvents(display, root, &mask, 1);
  return OtherDevices(display, root, opcode, pointer, keyboard);
}

std::optional<XEvent> OtherDevices::CoreEventOf(XEvent& event) const {
  if (event.type != GenericEvent || event.xcookie.extension != opcode_) return std::nullopt;
  XGenericEventCookie& cookie = event.xcookie;
  // The cookie's payload has to be fetched before it can be read; if the fetch fails, nothing is
  // made.
  if (!XGetEventData(display_, &cookie)) return std::nullopt;
  std::optional<XEvent> core;
  const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
  const bool key = cookie.evtype == XI_RawKeyPress;
  const bool button = cookie.evtype == XI_RawButtonPress || cookie.evtype == XI_RawButtonRelease;
  // Events from our own pointer or keyboard are dropped, since the grab already delivers those as
  // core events.
  if ((key || button) && raw->deviceid != pointer_ && raw->deviceid != keyboard_) {
    // Key and button events share their first fields; the detail is the key code or button.
    XEvent made{};
    XKeyEvent& fields = made.xkey;
    // Only key presses are selected, never key releases, so a raw key event always becomes
    // KeyPress.
    fields.type = key ? KeyPress : cookie.evtype == XI_RawButtonPress ? ButtonPress : ButtonRelease;
    fields.display = display_;
    fields.window = root_;
    fields.root = root_;
    fields.time = raw->time;
    fields.same_screen = True;
    if (key) {
      fields.keycode = static_cast<unsigned>(raw->detail);
    } else {
      made.xbutton.button = static_cast<unsigned>(raw->detail);
    }
    core = made;
  }
  // The payload is released on every path after a successful fetch, including for events that were
  // dropped.
  XFreeEventData(display_, &cookie);
  return core;
}

}  // namespace kel::platform::x11
