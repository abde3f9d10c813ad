#include "platform/x11/error_trap.h"

namespace kel::platform::x11 {

namespace {
ErrorTrap* activeTrap = nullptr;
}

int RecordError(Display*, XErrorEvent*) {
  if (activeTrap != nullptr) activeTrap->failed_ = true;
  return 0;
}

void InstallErrorHandler() {
  XSetErrorHandler(RecordError);
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(activeTrap) {
  // Errors of earlier requests belong to whoever made them, not to this trap.
  XSync(display_, False);
  activeTrap = this;
}

ErrorTrap::~ErrorTrap() {
  XSync(display_, False);
  activeTrap = outer_;
}

bool ErrorTrap::Failed() {
  XSync(display_, False);
  return failed_;
}

}  // namespace kel::platform::x11
