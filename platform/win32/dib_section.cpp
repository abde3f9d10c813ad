/*
 * Creates a DIB section and a memory DC and selects the bitmap into it, keeping the DC's previous
 * object so the destructor can restore it before deleting both. On any failure pixels_ stays null,
 * which Valid reports.
 */
#include "platform/win32/dib_section.h"

namespace kel::platform::win32 {

DibSection::DibSection(HDC compatibleWith, PixelSize size) : size_(size) {
  // A zero or negative size leaves every handle null, so the destructor does nothing.
  if (size.width <= 0 || size.height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.width;
  info.bmiHeader.biHeight = -size.height;  // top-down, like our pixel rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;  // 0x00RRGGBB in memory, as we draw
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(compatibleWith, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  dc_ = CreateCompatibleDC(compatibleWith);
  if (bitmap_ == nullptr || dc_ == nullptr || bits == nullptr) return;
  previous_ = SelectObject(dc_, bitmap_);
  pixels_ = static_cast<Pixel*>(bits);
}

DibSection::~DibSection() {
  if (dc_ != nullptr && previous_ != nullptr) SelectObject(dc_, previous_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  if (dc_ != nullptr) DeleteDC(dc_);
}

}  // namespace kel::platform::win32
