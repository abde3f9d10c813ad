// A 32-bit top-down bitmap whose pixels the program reads and writes directly, selected into a
// memory device context so GDI can blit to and from it.
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace kel::platform::win32 {

class DibSection {
 public:
  // Fresh pixels are black. Valid() is false when the system refused the bitmap.
  DibSection(HDC compatibleWith, PixelSize size);
  ~DibSection();
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;

  bool Valid() const { return pixels_ != nullptr; }
  PixelSize Size() const { return size_; }
  Pixel* Pixels() const { return pixels_; }
  HDC Dc() const { return dc_; }

 private:
  PixelSize size_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  Pixel* pixels_ = nullptr;
};

}  // namespace kel::platform::win32
