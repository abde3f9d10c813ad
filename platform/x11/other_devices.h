// Keys and clicks of the devices our grab does not reach. The grab at the start takes the core
// keyboard and pointer, and every device attached to them; a keyboard or mouse of another
// master pair (XInput 2's several users, each with a focus and a pointer of their own) goes on
// to its own focus. The server reports every device's keys and buttons to the root as raw
// events too, whatever the grabs and focus; those of the other devices end the run as well.
#pragma once

#include <X11/Xlib.h>

#include <optional>

namespace kel::platform::x11 {

class OtherDevices {
 public:
  // Asks the server for the raw keys and buttons of every master pair; nothing when it has no
  // XInput 2.
  static std::optional<OtherDevices> Watch(Display* display, Window root);

  // For a raw key or button event of another master pair than ours: the core press or release
  // it stands for, reported on the root at its origin, as the grab at the start reports the
  // core devices' input. Nothing for other events and for our own pair, which the grab brings.
  std::optional<XEvent> CoreEventOf(XEvent& event) const;
  // Whether the event is one of those asked for here.
  bool Raw(const XEvent& event) const {
    return event.type == GenericEvent && event.xcookie.extension == opcode_;
  }

 private:
  OtherDevices(Display* display, Window root, int opcode, int pointer, int keyboard)
      : display_(display), root_(root), opcode_(opcode), pointer_(pointer), keyboard_(keyboard) {}

  Display* display_;
  Window root_;
  int opcode_;
  int pointer_;   // our master pointer
  int keyboard_;  // and the keyboard paired with it
};

}  // namespace kel::platform::x11
