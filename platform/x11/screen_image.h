// A client-side picture in the screen's own pixel format, in shared memory when the server
// offers it (no copy through the socket), otherwise in ordinary memory.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "platform/platform.h"

namespace kel::platform::x11 {

class ScreenImage {
 public:
  ScreenImage(Display* display, Visual* visual, int depth, PixelSize size);
  ~ScreenImage();
  ScreenImage(const ScreenImage&) = delete;
  ScreenImage& operator=(const ScreenImage&) = delete;

  bool Valid() const { return image_ != nullptr; }
  bool Shared() const { return shared_; }
  PixelSize Size() const { return size_; }

  // Copies part of a picture in, converting 0x00RRGGBB to the screen's format.
  void Write(PixelView source, PixelRect area);
  // Puts part of the picture on a drawable, at the same position. No flush, no sync.
  void Put(Drawable target, GC gc, PixelRect area);
  // Fills the whole picture from a drawable, from its point (x, y).
  bool Read(Drawable source, int x, int y);
  // The picture as 0x00RRGGBB.
  PixelBuffer Pixels() const;

 private:
  bool CreateShared(Visual* visual, int depth);
  void CreatePlain(Visual* visual, int depth);
  bool NativeLayout() const;

  Display* display_;
  PixelSize size_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool shared_ = false;
};

// Whether the two rectangles' common part is not empty, and that part.

}  // namespace kel::platform::x11
