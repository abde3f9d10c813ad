// Checks of the Windows port's dialog support under Wine; each prints "ok WHAT" or
// "FAIL WHAT: DETAIL" lines and returns the number of failures.
#pragma once

namespace kel::tests {

// The dialog font: face, character set and height actually selected, and ink for Japanese.
int CheckDialogFont();
// A dialog-role window: its frame and client size, its events, the pointer shape.
int CheckDialogWindow();
// The pointer position and the window under a point, with another program's window (at the
// given screen rectangle) over ours.
int CheckPointer(int coverX, int coverY, int coverWidth, int coverHeight);
// The records the choosers are called with, and the choosers themselves, cancelled or answered
// by a hook as they open. `folder` holds a file named "曲 song.mp3".
int CheckChoosers(const char* folder);

// A dialog-role window at X Y showing Japanese text in the dialog font, for MS milliseconds:
// something to take a picture of. Prints "client X Y W H", the client area on the screen.
int ShowSample(int x, int y, int milliseconds);

}  // namespace kel::tests
