#include "platform/x11/error_trap.h"

namespace kel::platform::x11 {

namespace {

ErrorTrap* activeTrap = nullptr;

// The server answers requests in order, so once it has answered our latest one it has also
// sent the error of any request before it, and Xlib has handed that to RecordError: a round
// trip then would learn nothing new. The pointer polls of a dialog ask many questions a second.
void SyncIfUnanswered(Display* display) {
  if (LastKnownRequestProcessed(display) + 1 != NextRequest(display)) XSync(display, False);
}

}  // namespace

int RecordError(Display*, XErrorEvent*) {
  if (activeTrap != nullptr) activeTrap->failed_ = true;
  return 0;
}

void InstallErrorHandler() {
  XSetErrorHandler(RecordError);
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(activeTrap) {
  // Errors of earlier requests belong to whoever made them, not to this trap.
  SyncIfUnanswered(display_);
  activeTrap = this;
}

ErrorTrap::~ErrorTrap() {
  SyncIfUnanswered(display_);
  activeTrap = outer_;
}

bool ErrorTrap::Failed() {
  SyncIfUnanswered(display_);
  return failed_;
}

}  // namespace kel::platform::x11
