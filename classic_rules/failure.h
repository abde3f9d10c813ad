// The failure the runtime raises where the classic runtime raised a run-time error (an
// overflowing 16-bit sum, a number that does not fit its field). Guarded procedures skip the
// statement that raised it; unguarded ones stop.
#pragma once

#include <stdexcept>

namespace kel::classic_rules {

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kel::classic_rules
