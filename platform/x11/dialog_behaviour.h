// What a dialog window does beyond presenting pictures: keys up and down with their typed
// text, the keyboard focus coming and going, the close box and the window manager's ping.
#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "platform/platform.h"
#include "platform/x11/connection.h"
#include "platform/x11/keyboard_text.h"

namespace kel::platform::x11 {

class DialogBehaviour {
 public:
  DialogBehaviour(const Connection& connection, Window window);
  ~DialogBehaviour();
  DialogBehaviour(const DialogBehaviour&) = delete;
  DialogBehaviour& operator=(const DialogBehaviour&) = delete;

  // Events to select on the window on top of the common ones.
  long EventMask() const;
  // True when the event was the dialog's alone. A handler may destroy the window.
  bool Handle(const XEvent& event, WindowEvents& events);
  // Focus once the window is on the screen; at once when it already is.
  void TakeKeyboard();

 private:
  void KeyPressed(XKeyEvent key, WindowEvents& events);
  void FocusMoved(const XFocusChangeEvent& change, WindowEvents& events);
  void Protocol(const XClientMessageEvent& message, WindowEvents& events);
  void AskWindowManagerForFocus();
  bool FocusNow();

  const Connection& connection_;
  Display* display_;
  Window window_;
  KeyboardText text_;
  Atom ping_;
  Atom activeWindow_;
  bool focusWanted_ = false;
  bool hasKeyboard_ = false;
  // Cleared when the dialog goes, so an event handler that closed it ends the handling.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kel::platform::x11
