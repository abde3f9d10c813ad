// A client-side picture in the screen's own pixel format, in shared memory when the server
// offers it (no copy through the socket), otherwise in ordinary memory.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>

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
  // Whether the program can draw its 0x00RRGGBB pixels straight into the picture.
  bool InProgramLayout() const { return image_ != nullptr && NativeLayout(); }
  Pixel* Data() const { return reinterpret_cast<Pixel*>(image_->data); }
  int StridePixels() const { return image_->bytes_per_line / 4; }

  // Copies part of a picture in, converting 0x00RRGGBB to the screen's format.
  void Write(PixelView source, PixelRect area);
  // Puts part of the picture on a drawable, at the same position. No flush, no sync. True when
  // the server will say with a completion event that it has read the picture; it does so only
  // when asked to `notify`, and needs to only for the last of several puts, as it reads them
  // in order.
  bool Put(Drawable target, GC gc, PixelRect area, bool notify = true) {
    return PutAt(target, gc, area, {area.x, area.y}, notify);
  }
  // The same, to the drawable's point `to`.
  bool PutAt(Drawable target, GC gc, PixelRect area, PixelPoint to, bool notify = true);
  // Fills the whole picture from a drawable, from its point (x, y).
  bool Read(Drawable source, int x, int y);
  // Rows [fromRow, fromRow + rows) of the picture as 0x00RRGGBB, into `target` at (0, toRow).
  void CopyRows(int fromRow, int rows, PixelTarget target, int toRow) const;

 private:
  bool CreateShared(Visual* visual, int depth);
  void CreatePlain(Visual* visual, int depth);
  bool NativeLayout() const;

  Display* display_;
  PixelSize size_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool shared_ = false;
  bool attached_ = false;  // the server maps the shared memory
};

}  // namespace kel::platform::x11
