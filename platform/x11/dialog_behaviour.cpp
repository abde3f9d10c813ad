#include "platform/x11/dialog_behaviour.h"

#include <X11/XKBlib.h>

#include "platform/x11/error_trap.h"
#include "platform/x11/key_codes.h"

namespace kel::platform::x11 {

namespace {

// Control characters come as keys (Backspace, Tab, Enter, Escape), not as typed text, and
// Ctrl or Alt with a key is a command, not text.
bool IsTypedText(const std::string& text, unsigned modifiers) {
  if (text.empty() || (modifiers & (ControlMask | Mod1Mask)) != 0) return false;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// Focus that moves because of a grab (a window manager's key binding) or only follows the
// pointer is no change of who types into the dialog.
bool CountsAsFocusChange(const XFocusChangeEvent& change) {
  return change.mode != NotifyGrab && change.mode != NotifyUngrab && change.detail != NotifyPointer;
}

}  // namespace

DialogBehaviour::DialogBehaviour(const Connection& connection, Window window)
    : connection_(connection),
      display_(connection.display()),
      window_(window),
      text_(display_, window),
      ping_(XInternAtom(display_, "_NET_WM_PING", False)),
      activeWindow_(XInternAtom(display_, "_NET_ACTIVE_WINDOW", False)) {
  // A held key repeats its key down alone, as the runtime's keys expect.
  XkbSetDetectableAutoRepeat(display_, True, nullptr);
}

DialogBehaviour::~DialogBehaviour() {
  *alive_ = false;
}

long DialogBehaviour::EventMask() const {
  return KeyReleaseMask | FocusChangeMask | text_.EventMask();
}

bool DialogBehaviour::Handle(const XEvent& event, WindowEvents& events) {
  switch (event.type) {
    case KeyPress:
      KeyPressed(event.xkey, events);
      return true;
    case KeyRelease: {
      XKeyEvent key = event.xkey;
      events.KeyUp(KeyCodeOf(XLookupKeysym(&key, 0), key.keycode), ShiftStateOf(key.state));
      return true;
    }
    case FocusIn:
    case FocusOut:
      FocusMoved(event.xfocus, events);
      return true;
    case ClientMessage:
      Protocol(event.xclient, events);
      return true;
    case MapNotify:
    case Expose:
      if (focusWanted_) TakeKeyboard();
      return false;
    default:
      return false;
  }
}

void DialogBehaviour::KeyPressed(XKeyEvent key, WindowEvents& events) {
  const TypedKey typed = text_.Lookup(key);
  const int shift = ShiftStateOf(key.state);
  const std::shared_ptr<bool> alive = alive_;
  // A key the input method used up (a composing step) is no key of ours.
  if (typed.symbol != NoSymbol) {
    events.KeyDown(KeyCodeOf(XLookupKeysym(&key, 0), key.keycode), shift);
    if (!*alive) return;
  }
  if (IsTypedText(typed.text, key.state)) events.CharTyped(typed.text);
}

void DialogBehaviour::FocusMoved(const XFocusChangeEvent& change, WindowEvents& events) {
  if (!CountsAsFocusChange(change)) return;
  const bool hasKeyboard = change.type == FocusIn;
  if (hasKeyboard == hasKeyboard_) return;
  hasKeyboard_ = hasKeyboard;
  text_.Focus(hasKeyboard);
  events.FocusChanged(hasKeyboard);
}

void DialogBehaviour::Protocol(const XClientMessageEvent& message, WindowEvents& events) {
  if (message.message_type != connection_.atoms().wmProtocols || message.format != 32) return;
  const auto protocol = static_cast<Atom>(message.data.l[0]);
  if (protocol == connection_.atoms().wmDeleteWindow) {
    events.CloseRequested();
  } else if (protocol == ping_) {
    XEvent reply{};
    reply.xclient = message;
    reply.xclient.window = connection_.root();
    XSendEvent(display_, connection_.root(), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &reply);
    XFlush(display_);
  }
}

void DialogBehaviour::TakeKeyboard() {
  AskWindowManagerForFocus();
  focusWanted_ = !FocusNow();
}

void DialogBehaviour::AskWindowManagerForFocus() {
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window_;
  request.xclient.message_type = activeWindow_;
  request.xclient.format = 32;
  request.xclient.data.l[0] = 1;  // from an application
  request.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, connection_.root(), False, SubstructureNotifyMask | SubstructureRedirectMask,
             &request);
}

bool DialogBehaviour::FocusNow() {
  XWindowAttributes attributes{};
  ErrorTrap trap(display_);
  if (!XGetWindowAttributes(display_, window_, &attributes) || attributes.map_state != IsViewable) {
    return false;
  }
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  return !trap.Failed();
}

}  // namespace kel::platform::x11
