#include "platform/x11/dialog_claim.h"

namespace kel::platform::x11 {

std::string DialogClaimName(std::string_view displayName) {
  // Every client of one server names it by the same number, whichever way it connects.
  std::string_view number = displayName;
  if (const auto colon = number.rfind(':'); colon != std::string_view::npos) {
    number.remove_prefix(colon + 1);
  }
  number = number.substr(0, number.find('.'));
  return "KELVADRIN_SETTINGS_" + std::string(number.empty() ? "0" : number);
}

bool ClaimSettingsDialog(Connection& connection, DialogClaim how) {
  Display* display = connection.display();
  const Atom selection =
      XInternAtom(display, DialogClaimName(DisplayString(display)).c_str(), False);
  if (how == DialogClaim::Look) return XGetSelectionOwner(display, selection) == None;
  // Asking and owning with the server held: no other program's request comes in between.
  XGrabServer(display);
  const bool free = XGetSelectionOwner(display, selection) == None;
  Window owner = None;
  if (free) {
    // A window of its own, never shown, that lives as long as the connection.
    owner = XCreateWindow(display, connection.root(), -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                          CopyFromParent, 0, nullptr);
    XSetSelectionOwner(display, selection, owner, CurrentTime);
  }
  XUngrabServer(display);
  return free && XGetSelectionOwner(display, selection) == owner;
}

void RefuseSelectionRequest(Display* display, const XSelectionRequestEvent& request) {
  XEvent answer{};
  answer.xselection.type = SelectionNotify;
  answer.xselection.display = display;
  answer.xselection.requestor = request.requestor;
  answer.xselection.selection = request.selection;
  answer.xselection.target = request.target;
  answer.xselection.property = None;  // refused
  answer.xselection.time = request.time;
  XSendEvent(display, request.requestor, False, NoEventMask, &answer);
}

}  // namespace kel::platform::x11
