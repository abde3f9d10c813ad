// Checks of how a window of the Windows port shows its picture under Wine: the buffer it lends,
// presents from it and from elsewhere, repaints, and a new buffer after a resize. Prints "ok
// WHAT" or "FAIL WHAT: DETAIL" lines and returns the number of failures.
#pragma once

namespace kel::tests {

int CheckPresents();

}  // namespace kel::tests
