// What the port checks share: the "ok WHAT" / "FAIL WHAT: DETAIL" lines they print, and running
// the messages a window has waiting.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace kel::tests {

class Checks {
 public:
  void Expect(bool ok, const std::string& what, const std::string& detail = "") {
    if (ok) {
      std::printf("ok %s\n", what.c_str());
    } else {
      std::printf("FAIL %s: %s\n", what.c_str(), detail.c_str());
      ++failures_;
    }
    std::fflush(stdout);
  }
  int Failures() const { return failures_; }

 private:
  int failures_ = 0;
};

inline void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace kel::tests
