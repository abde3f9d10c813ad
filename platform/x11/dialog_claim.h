// The settings dialog's claim on X11: the selection KELVADRIN_SETTINGS_<display number>, owned
// by a window of the program that opens the dialog. The server gives a selection one owner at
// a time and takes it back when that program's connection closes, so a crashed dialog leaves
// no claim behind.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/x11/connection.h"

namespace kel::platform::x11 {

// The selection's name for a display as DISPLAY names it (":1", "host:1.0", "unix:1").
std::string DialogClaimName(std::string_view displayName);

bool ClaimSettingsDialog(Connection& connection, DialogClaim how);

// The claim holds no data: a program asking for the selection's contents is refused at once,
// so it does not wait for an answer that never comes.
void RefuseSelectionRequest(Display* display, const XSelectionRequestEvent& request);

}  // namespace kel::platform::x11
