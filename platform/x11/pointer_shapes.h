// The pointer's shapes over our windows: the cursor theme's own pictures where there is a
// theme, the server's cursor font otherwise.
#pragma once

#include <X11/Xlib.h>

#include <array>

#include "platform/platform.h"

namespace kel::platform::x11 {

class PointerShapes {
 public:
  explicit PointerShapes(Display* display) : display_(display) {}
  ~PointerShapes();
  PointerShapes(const PointerShapes&) = delete;
  PointerShapes& operator=(const PointerShapes&) = delete;

  // Loaded on first use and kept while the window lives.
  Cursor CursorFor(PointerShape shape);

 private:
  Display* display_;
  std::array<Cursor, 3> loaded_{};
};

}  // namespace kel::platform::x11
