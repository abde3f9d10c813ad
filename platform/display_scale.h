// How many device pixels stand for one pixel of a form's design at a density: the design is
// made for 96 dots per inch, and pictures grow by whole pixels only.
#pragma once

namespace kel::platform {

// dpi / 96 rounded to a whole number (halves away from zero: 144 dpi is 2); 1 for anything that
// is no positive density.
int ScaleOfDpi(double dpi);

}  // namespace kel::platform
