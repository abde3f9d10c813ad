// Keys from the moment a full-screen run starts. Until the display window exists the system
// gives them to whichever window has the keyboard, and they are lost to us; so a small window
// of ours, out of sight, takes the keyboard at once. What it receives goes on to the display
// window when that shows, through the one message loop.
#pragma once

#include <windows.h>

namespace kel::platform::win32 {

// Called by the program's entry when the run is full screen.
void HoldInputFromTheStart();
// The display window shows: keys kept so far, and those still queued, go to it.
void HandHeldInputTo(HWND display);

}  // namespace kel::platform::win32
