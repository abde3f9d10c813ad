// Large pictures travel between us and the server in bands of rows, through one small shared
// image. The server maps a page of shared memory the first time it touches it, at a cost that
// makes a whole screen of fresh pages slow to read or show; a band's pages it maps once.
#pragma once

#include <X11/Xlib.h>

#include "platform/platform.h"
#include "platform/x11/screen_image.h"

namespace kel::platform::x11 {

// Rows in a band for a picture of this size: a sixteenth of it, within 1 MB and 4 MB, so
// that a small screen pays for few fresh pages and a large one for few round trips.
int BandRows(PixelSize picture);

// Reads `area` of `source` into `into`, band after band; the band is as wide as the area and
// no higher. False when the server refused a read.
bool ReadInBands(ScreenImage& band, Drawable source, PixelRect area, PixelTarget into);

}  // namespace kel::platform::x11
