/*
 * One process-wide flag records the request; nothing here ever clears it.
 */
#include "platform/x11/start_up_input.h"

namespace kel::platform::x11 {

namespace {
bool held = false;
}  // namespace

void HoldInputFromTheStart() {
  held = true;
}

bool InputHeldFromTheStart() {
  return held;
}

}  // namespace kel::platform::x11
