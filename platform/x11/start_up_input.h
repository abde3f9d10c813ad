// Keys and clicks from the moment a full-screen run starts. Before its window exists they go
// to whatever window has the keyboard, and are lost to us; so the connection takes the keyboard
// and the pointer as soon as it opens, keeps what arrives, and hands it to the full-screen
// window when that shows.
#pragma once

namespace kel::platform::x11 {

// Called by the program's entry, before the connection opens, when the run is full screen.
void HoldInputFromTheStart();
bool InputHeldFromTheStart();

}  // namespace kel::platform::x11
