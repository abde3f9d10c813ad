#include "platform/x11/dialog_hints.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

#include "platform/x11/window_icon.h"

namespace kel::platform::x11 {

namespace {

// The Motif hints most window managers still read to choose frame and title-bar boxes.
struct MotifHints {
  unsigned long flags;
  unsigned long functions;
  unsigned long decorations;
  long inputMode;
  unsigned long status;
};
constexpr unsigned long kMotifFunctions = 1;
constexpr unsigned long kMotifDecorations = 2;
constexpr unsigned long kMotifMove = 4;
constexpr unsigned long kMotifClose = 32;
constexpr unsigned long kMotifBorder = 2;
constexpr unsigned long kMotifTitle = 8;
constexpr unsigned long kMotifMenu = 16;

Atom AtomNamed(Display* display, const char* name) {
  return XInternAtom(display, name, False);
}

void SetLongs(Display* display, Window window, Atom name, Atom type,
              const std::vector<unsigned long>& values) {
  if (values.empty()) return;
  XChangeProperty(display, window, name, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
}

}  // namespace

void AskForDialogFrame(const Connection& connection, Window window, PixelRect placement) {
  Display* display = connection.display();
  // The close box asks; the program decides. A ping lets the window manager tell that we
  // still answer.
  Atom protocols[] = {connection.atoms().wmDeleteWindow, AtomNamed(display, "_NET_WM_PING")};
  XSetWMProtocols(display, window, protocols, 2);

  PinDialogPlacement(display, window, placement);

  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(display, window, &hints);

  XClassHint classHint{};
  char name[] = "kelvadrin";
  char className[] = "Kelvadrin";
  classHint.res_name = name;
  classHint.res_class = className;
  XSetClassHint(display, window, &classHint);

  const MotifHints motif{kMotifFunctions | kMotifDecorations, kMotifMove | kMotifClose,
                         kMotifBorder | kMotifTitle | kMotifMenu, 0, 0};
  const Atom motifAtom = AtomNamed(display, "_MOTIF_WM_HINTS");
  XChangeProperty(display, window, motifAtom, motifAtom, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&motif), 5);

  SetLongs(display, window, AtomNamed(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM,
           {AtomNamed(display, "_NET_WM_WINDOW_TYPE_NORMAL")});
  SetLongs(display, window, AtomNamed(display, "_NET_WM_ICON"), XA_CARDINAL, IconProperty());

  // The frame's size before the window shows, so its outer rectangle is known at once (the
  // opening zoom ends on it).
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = AtomNamed(display, "_NET_REQUEST_FRAME_EXTENTS");
  request.xclient.format = 32;
  XSendEvent(display, connection.root(), False, SubstructureNotifyMask | SubstructureRedirectMask,
             &request);
}

void PinDialogPlacement(Display* display, Window window, PixelRect placement) {
  XSizeHints hints{};
  hints.flags = USPosition | USSize | PMinSize | PMaxSize | PWinGravity;
  hints.x = placement.x;
  hints.y = placement.y;
  hints.width = hints.min_width = hints.max_width = std::max(placement.width, 1);
  hints.height = hints.min_height = hints.max_height = std::max(placement.height, 1);
  // North-west gravity: the frame's outer top-left corner goes where the window is placed.
  hints.win_gravity = NorthWestGravity;
  XSetWMNormalHints(display, window, &hints);
}

}  // namespace kel::platform::x11
