// X protocol errors never end the program: a window id from the command line may name no
// window, and a host may destroy its window at any moment.
#pragma once

#include <X11/Xlib.h>

namespace kel::platform::x11 {

// Replaces Xlib's default handler, which prints and exits, with one that only records.
void InstallErrorHandler();

// Watches the requests made while it lives: Failed() tells whether any of them was refused.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits for the server to answer every request so far.
  bool Failed();

 private:
  Display* display_;
  ErrorTrap* outer_;
  bool failed_ = false;
  friend int RecordError(Display*, XErrorEvent*);
};

}  // namespace kel::platform::x11
